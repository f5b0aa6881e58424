#pragma once
// Every screen of this layer registers its scene in storyboard "Main" from its
// own file. A static library only brings a file into a program when something
// in it is used, so programs that open screens by identifier alone (the
// launcher's `open`, the start-up) call linkScreenScenes() once: it uses each
// screen's factory and so keeps every scene registered.
void linkScreenScenes();
