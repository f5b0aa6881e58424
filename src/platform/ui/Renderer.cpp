/*
 * Turns the live view hierarchy into a text picture plus a list of actionable elements.
 * Renderer::render gathers strata: each window's subviews, or a controller with its chain of
 * presented controllers. paint skips strata under a full-screen presentation and finds the topmost
 * stratum that covers the window; a single Painter then walks the strata upward, dispatching on
 * view type. Each reachable control in an interactive stratum is drawn with a handle (a prefix
 * letter plus a per-prefix counter, such as b3) and gets a closure that acts on it through a weak
 * pointer; unreachable ones are listed by label in disabled. A visible progress overlay adds a
 * last line and, when its mask blocks touches, leaves every stratum without handles.
 */
#include "platform/ui/Renderer.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>

#include "platform/ui/ActivityIndicatorView.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/CollectionView.hpp"
#include "platform/ui/FloatingLabelTextField.hpp"
#include "platform/ui/GestureRecognizer.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/PageControl.hpp"
#include "platform/ui/PageViewController.hpp"
#include "platform/ui/PagingTabStrip.hpp"
#include "platform/ui/ProgressHUD.hpp"
#include "platform/ui/SegmentedControl.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Switch.hpp"
#include "platform/ui/TabBarController.hpp"
#include "platform/ui/TableView.hpp"
#include "platform/ui/TextView.hpp"
#include "platform/ui/WebView.hpp"
#include "platform/ui/Window.hpp"

namespace platform::ui {

namespace {

// The first of `count` labels (label(i)) that `reference` names: exactly,
// else ignoring case; `count` when none does.
template <typename Label>
size_t matchLabel(size_t count, Label label, const std::string& reference) {
  // Exact matches win over case-insensitive ones anywhere in the list: with labels "ok" and "OK",
  // reference "OK" returns index 1, not 0.
  for (size_t i = 0; i < count; ++i)
    if (label(i) == reference) return i;
  auto lower = [](std::string s) {
    // Passing each char through unsigned char keeps std::tolower defined for bytes above 127.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
  };
  const std::string wanted = lower(reference);
  for (size_t i = 0; i < count; ++i)
    if (lower(label(i)) == wanted) return i;
  // count is the not-found result, which both callers test with i < size.
  return count;
}

}  // namespace

// Handles are tried before labels, so "b2" reaches element b2 even when another element is
// labelled "b2". Failing that, the first element whose label matches is returned, or null.
const RenderedElement* Rendering::find(const std::string& reference) const {
  for (const auto& e : elements) {
    if (e.handle == reference) return &e;
  }
  const size_t i = matchLabel(elements.size(), [this](size_t n) -> const std::string& { return elements[n].label; },
                              reference);
  return i < elements.size() ? &elements[i] : nullptr;
}

// Searches the labels of controls drawn without a handle, by the same exact-then-case-insensitive
// rule; the result points into disabled.
const std::string* Rendering::findDisabled(const std::string& reference) const {
  const size_t i = matchLabel(disabled.size(), [this](size_t n) -> const std::string& { return disabled[n]; },
                              reference);
  return i < disabled.size() ? &disabled[i] : nullptr;
}

namespace {

// Formats with two decimals, then drops trailing zeros and a bare point: 0.5 gives "0.50" then
// "0.5", 10 gives "10.00" then "10", and -0.001 gives "-0.00", then "-0", returned as "0". A
// finite value always has a point, so zeros before it are never stripped.
std::string number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

// What a row or a tappable group is called: its first text, not an icon drawn
// before it ("(name)"), so that a row is found by what it says.
std::string nameOf(const std::vector<std::string>& parts, const char* fallback) {
  // Parenthesised parts, such as "(star)", are icon names and are skipped: ["(star)", "Inbox",
  // "3"] names the row "Inbox". If every part is an icon, the first icon is used; with no parts,
  // the fallback.
  for (const auto& p : parts) {
    if (!(p.size() >= 2 && p.front() == '(' && p.back() == ')')) return p;
  }
  return parts.empty() ? fallback : parts.front();
}

std::string join(const std::vector<std::string>& parts, const std::string& separator) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out += separator;
    out += parts[i];
  }
  return out;
}

// A view below 0.01 alpha counts as not drawn, like a hidden one. walk returns at such a view, so
// none of its children are drawn either.
bool shown(const View& v) { return !v.isHidden() && v.alpha() >= 0.01; }

// Where the text of one walk goes: lines of their own (indented), or parts
// of one line (inside a row or a tappable view) with any nested block lines
// kept for after that line.
struct Sink {
  // When set, put appends bare text here as one part of a line; when null, put writes indented
  // whole lines.
  std::vector<std::string>* parts = nullptr;
  // Needed in every sink, inline ones included: line() always writes here, which is how a chart or
  // nested block escapes a row onto lines of its own.
  std::vector<std::string>* lines = nullptr;
  // Prefixed to each whole line; cells and inline sinks each add two spaces.
  std::string indent;
};

// One Painter serves every stratum of a paint, so its counters keep rising across strata and no
// handle repeats within a Rendering.
class Painter {
 public:
  explicit Painter(Rendering& out) : out_(out) {}
  // Set per stratum by paint. When false, add registers nothing, not even in disabled, and returns
  // an empty handle.
  bool interactive = true;

  void renderController(ViewController& vc, Sink& sink);
  void walk(View& v, Sink& sink, ViewController* current);

 private:
  // Registers only when the stratum is interactive and the control reachable, giving the next
  // number for its prefix: the first two buttons become b1 and b2, the first switch s1. In an
  // interactive stratum an unreachable control's label goes to disabled. An empty return tells
  // callers to draw the control without a handle.
  std::string add(char prefix, RenderedElement element, bool reachable) {
    if (interactive && !reachable) out_.disabled.push_back(element.label);
    if (!interactive || !reachable) return {};
    element.handle = prefix + std::to_string(++counters_[prefix]);
    out_.elements.push_back(std::move(element));
    return out_.elements.back().handle;
  }
  static void put(Sink& sink, const std::string& text) {
    // An inline sink collects the bare text as one part; a block sink gets it as an indented line.
    if (sink.parts) {
      sink.parts->push_back(text);
    } else {
      sink.lines->push_back(sink.indent + text);
    }
  }
  // Writes a whole line even from an inline sink.
  static void line(Sink& sink, const std::string& text) { sink.lines->push_back(sink.indent + text); }
  // Renders the subviews of `v` into parts of one line.
  std::vector<std::string> inlineParts(View& v, Sink& outer, ViewController* current, bool includeSelf = false);

  // An empty handle gives "[OK]"; a handle gives "[b1 OK]".
  static std::string bracket(const std::string& handle, const std::string& label) {
    return handle.empty() ? "[" + label + "]" : "[" + handle + " " + label + "]";
  }

  void button(Button& b, Sink& sink);
  void textField(TextField& f, Sink& sink);
  void textView(TextView& t, Sink& sink);
  void segmented(SegmentedControl& c, Sink& sink);
  void table(TableView& t, Sink& sink, ViewController* current);
  // A section's header or footer view on one line, its own block lines after it.
  void sectionView(View& v, Sink& block, ViewController* current);
  void collection(CollectionView& c, Sink& sink, ViewController* current);
  void navigationBar(NavigationController& nav, Sink& sink);
  void tabBar(TabBarController& tabs, Sink& sink);
  void strip(PagingTabStrip& strip, Sink& sink);
  void alert(AlertController& alert, Sink& sink);
  std::string barItem(const std::shared_ptr<BarButtonItem>& item, bool reachable);
  bool tappable(View& v) const;

  // Only a reference: the Rendering must outlive the Painter.
  Rendering& out_;
  std::map<char, int> counters_;
};

// The parts go to a fresh list, while whole lines go to the outer sink's lines, indented two more
// spaces. With includeSelf the view itself is walked, so its own type (a button, a table) is
// drawn. Otherwise only its subviews are walked, which is what keeps a tappable view from reaching
// its own tappable branch again.
std::vector<std::string> Painter::inlineParts(View& v, Sink& outer, ViewController* current, bool includeSelf) {
  std::vector<std::string> parts;
  Sink sink{&parts, outer.lines, outer.indent + "  "};
  if (includeSelf) {
    walk(v, sink, current);
  } else {
    // Iterates a copy of the subview list, so changes made while drawing do not disturb the loop.
    for (const auto& s : std::vector<std::shared_ptr<View>>(v.subviews())) walk(*s, sink, current);
  }
  return parts;
}

bool Painter::tappable(View& v) const {
  // Only an enabled tap recognizer makes a plain view tappable; other recognizer kinds and
  // disabled taps are ignored.
  for (const auto& r : v.gestureRecognizers()) {
    if (dynamic_cast<TapGestureRecognizer*>(r.get()) && r->isEnabled) return true;
  }
  return false;
}

void Painter::renderController(ViewController& vc, Sink& sink) {
  // An alert is drawn from its title, message, fields and actions, without looking at its view.
  if (auto* a = dynamic_cast<AlertController*>(&vc)) {
    alert(*a, sink);
    return;
  }
  auto root = vc.view();
  if (!shown(*root)) return;
  // Offers the stack's edge swipe only in an interactive stratum whose root can take touches. A
  // later stack drawn overwrites it, and paint clears it at each interactive stratum.
  if (auto* nav = dynamic_cast<NavigationController*>(&vc);
      nav && interactive && root->isInteractable() && nav->canSwipeFromEdge()) {
    // Closures hold weak pointers, so a Rendering keeps no controller alive; once the controller
    // is gone the action returns false.
    std::weak_ptr<ViewController> weak = nav->weak_from_this();
    out_.edgeSwipe = [weak] {
      auto n = std::dynamic_pointer_cast<NavigationController>(weak.lock());
      return n && n->swipeFromEdge();
    };
  }
  // A page controller gets one p element, drawn as "(pages p1)", or "(pages)" without a handle,
  // ahead of its content.
  if (auto* pages = dynamic_cast<PageViewController*>(&vc)) {
    std::weak_ptr<ViewController> weak = pages->weak_from_this();
    RenderedElement e;
    e.kind = RenderedElement::Kind::Pages;
    e.label = "pages";
    e.swipe = [weak](bool forward) {
      auto p = std::dynamic_pointer_cast<PageViewController>(weak.lock());
      return p && (forward ? p->swipeForward() : p->swipeBackward());
    };
    const std::string h = add('p', e, root->isInteractable());
    put(sink, h.empty() ? "(pages)" : "(pages " + h + ")");
  }
  // Passing this controller as current lets walk draw the root instead of handing it back here.
  walk(*root, sink, &vc);
}

void Painter::walk(View& v, Sink& sink, ViewController* current) {
  if (!shown(v)) return;
  // A view owned by another controller starts that controller's drawing, so its bars, pages and
  // alerts are handled. The current controller's root passes on, because its owner equals current.
  if (ViewController* owner = v.owningViewController(); owner && owner != current) {
    renderController(*owner, sink);
    return;
  }
  // Keeps the view alive while it is drawn, even if drawing changes the hierarchy.
  auto keep = v.shared_from_this();
  // Bars are drawn from their controller's state, not their subviews. A bar whose superview
  // belongs to no matching controller draws nothing.
  if (auto* bar = dynamic_cast<NavigationBar*>(&v)) {
    if (auto* nav = dynamic_cast<NavigationController*>(bar->superview() ? bar->superview()->owningViewController() : nullptr)) {
      navigationBar(*nav, sink);
    }
    return;
  }
  if (auto* bar = dynamic_cast<TabBar*>(&v)) {
    if (auto* tabs = dynamic_cast<TabBarController*>(bar->superview() ? bar->superview()->owningViewController() : nullptr)) {
      tabBar(*tabs, sink);
    }
    return;
  }
  if (v.superview()) {
    // A paging strip's button bar is replaced by the strip's tab line.
    if (auto* s = dynamic_cast<PagingTabStrip*>(v.superview()->owningViewController()); s && s->buttonBarView().get() == &v) {
      strip(*s, sink);
      return;
    }
  }
  // A view that reports its own text is drawn only from that text; its type and subviews are not
  // examined further.
  if (auto own = v.renderedText(); !own.empty()) {
    // Several lines (a chart) stay lines of their own, under the row or
    // header that holds the view.
    if (own.size() > 1 && sink.parts) {
      for (const auto& text : own) line(sink, text);
    } else {
      for (const auto& text : own) put(sink, text);
    }
    return;
  }
  if (auto* label = dynamic_cast<Label*>(&v)) {
    // An empty label draws nothing.
    if (!label->displayText().empty()) put(sink, label->displayText());
    return;
  }
  if (auto* b = dynamic_cast<Button*>(&v)) {
    button(*b, sink);
    return;
  }
  if (auto* f = dynamic_cast<TextField*>(&v)) {
    textField(*f, sink);
    return;
  }
  if (auto* t = dynamic_cast<TextView*>(&v)) {
    textView(*t, sink);
    return;
  }
  if (auto* s = dynamic_cast<Switch*>(&v)) {
    std::weak_ptr<View> weak = s->weak_from_this();
    // Drawn as "<s1 on>", or "<off (disabled)>" when it cannot be interacted with; its action
    // toggles the switch.
    RenderedElement e{{}, RenderedElement::Kind::Switch, "switch", weak, [weak] {
                        auto sw = std::dynamic_pointer_cast<Switch>(weak.lock());
                        return sw && sw->toggle();
                      }, {}};
    const std::string h = add('s', e, s->isInteractable());
    put(sink, "<" + (h.empty() ? "" : h + " ") + (s->isOn() ? "on" : "off") + (s->isInteractable() ? "" : " (disabled)") + ">");
    return;
  }
  if (auto* s = dynamic_cast<Slider*>(&v)) {
    // Drawn with prefix l, as "<l1 0.5 of 0..1>"; its element has no tap action.
    RenderedElement e{{}, RenderedElement::Kind::Slider, "slider", s->weak_from_this(), {}, {}};
    const std::string h = add('l', e, s->isInteractable());
    put(sink, "<" + (h.empty() ? "" : h + " ") + number(s->value()) + " of " + number(s->minimumValue) + ".." +
                  number(s->maximumValue) + (s->isInteractable() ? "" : " (disabled)") + ">");
    return;
  }
  if (auto* c = dynamic_cast<SegmentedControl*>(&v)) {
    segmented(*c, sink);
    return;
  }
  if (auto* a = dynamic_cast<ActivityIndicatorView*>(&v)) {
    // A stopped indicator draws nothing.
    if (a->isAnimating()) put(sink, "(busy)");
    return;
  }
  if (auto* p = dynamic_cast<PageControl*>(&v)) {
    // Several pages always draw, a single page only when hidesForSinglePage is off, and zero pages
    // never. The page is shown one-based: currentPage 0 of 3 reads "(page 1 of 3)".
    if (p->numberOfPages() > 1 || (!p->hidesForSinglePage && p->numberOfPages() == 1)) {
      put(sink, "(page " + std::to_string(p->currentPage() + 1) + " of " + std::to_string(p->numberOfPages()) + ")");
    }
    return;
  }
  if (auto* i = dynamic_cast<ImageView*>(&v)) {
    // An image without a name draws nothing.
    if (!i->imageName().empty()) put(sink, "(" + i->imageName() + ")");
    return;
  }
  if (auto* w = dynamic_cast<WebView*>(&v)) {
    // A view without a URL reads "(web page)".
    put(sink, "(web " + w->url().value_or("page") + (w->isLoading() ? ", loading" : "") + ")");
    return;
  }
  if (auto* t = dynamic_cast<TableView*>(&v)) {
    table(*t, sink, current);
    return;
  }
  if (auto* c = dynamic_cast<CollectionView*>(&v)) {
    collection(*c, sink, current);
    return;
  }
  // A plain view with an enabled tap becomes one b element. Its text is its children's parts
  // joined by " | ", else its accessibility label, else "tap". When acted on, the first enabled
  // tap recognizer at that moment fires.
  if (tappable(v)) {
    std::weak_ptr<View> weak = v.weak_from_this();
    auto parts = inlineParts(v, sink, current);
    if (parts.empty() && !v.accessibilityLabel.empty()) parts.push_back(v.accessibilityLabel);
    const std::string text = join(parts, " | ");
    RenderedElement e{{}, RenderedElement::Kind::Button, nameOf(parts, "tap"), weak, [weak] {
                        auto view = weak.lock();
                        if (!view) return false;
                        for (const auto& r : view->gestureRecognizers()) {
                          if (auto* tap = dynamic_cast<TapGestureRecognizer*>(r.get()); tap && tap->isEnabled) {
                            return tap->simulateTap();
                          }
                        }
                        return false;
                      }, {}};
    const std::string h = add('b', e, v.isInteractable());
    put(sink, bracket(h, text.empty() ? "tap" : text));
    return;
  }
  // Any other view is transparent: its children are drawn into the same sink.
  for (const auto& s : std::vector<std::shared_ptr<View>>(v.subviews())) walk(*s, sink, current);
}

void Painter::button(Button& b, Sink& sink) {
  std::string label;
  // The label is the first non-empty of: attributed title, plain title, accessibility label, image
  // name in parentheses, then "button".
  if (auto attributed = b.currentAttributedTitle()) label = attributed->string();
  if (label.empty()) label = b.currentTitle().value_or("");
  // Without a title a control is what a screen reader would call it.
  if (label.empty()) label = b.accessibilityLabel;
  if (label.empty() && b.currentImage() && !b.currentImage()->name().empty()) label = "(" + b.currentImage()->name() + ")";
  if (label.empty()) label = "button";
  std::weak_ptr<View> weak = b.weak_from_this();
  RenderedElement e{{}, RenderedElement::Kind::Button, label, weak, [weak] {
                      auto button = std::dynamic_pointer_cast<Button>(weak.lock());
                      return button && button->tap();
                    }, {}};
  const bool reachable = b.isInteractable();
  const std::string h = add('b', e, reachable);
  // A selected button reads "[b1 *Save*]" and an unreachable one "[Save (disabled)]". disabled
  // stores the plain label, so findDisabled("Save") finds it.
  std::string text = b.isSelected() ? "*" + label + "*" : label;
  if (!reachable) text += " (disabled)";
  put(sink, bracket(h, text));
}

void Painter::textField(TextField& f, Sink& sink) {
  std::string title = f.placeholder.value_or("");
  std::string error;
  if (auto* floating = dynamic_cast<FloatingLabelTextField*>(&f)) {
    // A floating title, when set, replaces the placeholder as the field's name.
    title = floating->title.value_or(title);
    if (floating->hasErrorMessage()) error = " !" + *floating->errorMessage;
  }
  // A secure entry's text is never copied: only its length is drawn.
  std::string value = f.isSecureTextEntry() ? std::string(utf16Length(f.text()), '*') : f.text();
  // An empty field shows "_" and a focused one ends in "|": an empty focused email field reads
  // "{f1 Email: _|}".
  if (value.empty()) value = "_";
  if (f.isFirstResponder()) value += "|";
  std::weak_ptr<View> weak = f.weak_from_this();
  RenderedElement e{{}, RenderedElement::Kind::TextInput, title.empty() ? "field" : title, weak, [weak] {
                      auto field = std::dynamic_pointer_cast<TextField>(weak.lock());
                      return field && field->tap();
                    }, {}};
  const bool reachable = f.isInteractable();
  const std::string h = add('f', e, reachable);
  std::string text = (title.empty() ? "" : title + ": ") + value + error + (reachable ? "" : " (disabled)");
  put(sink, "{" + (h.empty() ? "" : h + " ") + text + "}");
}

void Painter::textView(TextView& t, Sink& sink) {
  // Read-only text is drawn as plain text, with no element.
  if (!t.isEditable) {
    if (!t.text().empty()) put(sink, t.text());
    return;
  }
  std::weak_ptr<View> weak = t.weak_from_this();
  // An editable text view shares prefix f with text fields; it never shows a "(disabled)" suffix.
  RenderedElement e{{}, RenderedElement::Kind::TextInput, "text", weak, [weak] {
                      auto view = std::dynamic_pointer_cast<TextView>(weak.lock());
                      return view && view->becomeFirstResponder();
                    }, {}};
  const std::string h = add('f', e, t.isInteractable());
  std::string value = t.text().empty() ? "_" : t.text();
  if (t.isFirstResponder()) value += "|";
  put(sink, "{" + (h.empty() ? "" : h + " ") + value + "}");
}

void Painter::segmented(SegmentedControl& c, Sink& sink) {
  std::vector<std::string> segments;
  std::weak_ptr<View> weak = c.weak_from_this();
  // Each segment is its own b element on the same control. It is reachable only when the control
  // can be interacted with and that segment is enabled.
  for (size_t i = 0; i < c.numberOfSegments(); ++i) {
    std::string label = c.titleForSegment(i).value_or("");
    if (label.empty() && c.imageForSegment(i)) label = "(" + c.imageForSegment(i)->name() + ")";
    // An unnamed segment without an image is numbered from one: index 1 reads "segment 2".
    if (label.empty()) label = "segment " + std::to_string(i + 1);
    RenderedElement e{{}, RenderedElement::Kind::Button, label, weak, [weak, i] {
                        auto control = std::dynamic_pointer_cast<SegmentedControl>(weak.lock());
                        return control && control->selectSegment(i);
                      }, {}};
    const std::string h = add('b', e, c.isInteractable() && c.isEnabledForSegment(i));
    segments.push_back(bracket(h, static_cast<int>(i) == c.selectedSegmentIndex() ? "*" + label + "*" : label));
  }
  // All segments share one part, such as "[b1 *Day*] [b2 Week]".
  if (!segments.empty()) put(sink, join(segments, " "));
}

std::string Painter::barItem(const std::shared_ptr<BarButtonItem>& item, bool reachable) {
  std::string label = item->title.value_or("");
  if (label.empty() && item->image) label = "(" + item->image->name() + ")";
  // A custom-view item draws its view's parts joined by spaces and registers nothing for the item
  // itself; controls inside the view register their own elements.
  if (label.empty() && item->customView) {
    std::vector<std::string> lines;
    Sink sink{nullptr, &lines, ""};
    auto parts = inlineParts(*item->customView, sink, nullptr, true);
    return join(parts, " ");
  }
  if (label.empty()) label = "item";
  std::weak_ptr<BarButtonItem> weak = item;
  RenderedElement e{{}, RenderedElement::Kind::Button, label, {}, [weak] {
                      auto i = weak.lock();
                      return i && i->tap();
                    }, {}};
  // Registered only when the bar can be interacted with and the item is enabled; the "(disabled)"
  // suffix follows the item alone.
  const std::string h = add('b', e, reachable && item->isEnabled);
  return bracket(h, item->isEnabled ? label : label + " (disabled)");
}

void Painter::navigationBar(NavigationController& nav, Sink& sink) {
  auto top = nav.topViewController();
  if (!top) return;
  const bool reachable = nav.navigationBarView()->isInteractable();
  NavigationItem& item = top->navigationItem();
  std::vector<std::string> parts;
  const auto& stack = nav.viewControllers();
  // A back button appears only when a screen lies below, the back button is not hidden and no left
  // items take its place. Its text comes from the previous screen's back item title, then its
  // title, then "Back": over "Inbox" it reads "[b1 < Inbox]". The action is true only when a
  // screen was popped.
  if (stack.size() > 1 && !item.hidesBackButton && item.leftBarButtonItems.empty()) {
    const auto& previous = stack[stack.size() - 2];
    std::string back = "Back";
    if (auto b = previous->navigationItem().backBarButtonItem; b && b->title) {
      back = *b->title;
    } else if (previous->navigationItem().title) {
      back = *previous->navigationItem().title;
    }
    std::weak_ptr<ViewController> weakNav = nav.weak_from_this();
    RenderedElement e{{}, RenderedElement::Kind::Button, "< " + back, {}, [weakNav] {
                        auto n = std::dynamic_pointer_cast<NavigationController>(weakNav.lock());
                        return n && n->popViewController(true) != nullptr;
                      }, {}};
    parts.push_back(bracket(add('b', e, reachable), "< " + back));
  }
  for (const auto& i : item.leftBarButtonItems) parts.push_back(barItem(i, reachable));
  // The navigation item's title comes before the controller's own.
  const std::string title = item.title.value_or(top->title().value_or(""));
  bool titleViewShown = false;
  // A segmented strip's control is its tab row: drawn on a line of its own
  // (with the pager's swipe handle) under the bar.
  PagingTabStrip* segmentedStrip = nullptr;
  if (item.titleView && shown(*item.titleView)) {
    auto* s = dynamic_cast<PagingTabStrip*>(top.get());
    // A titleView that is the strip's segmented control is left to strip(), drawn after the bar
    // line.
    if (s && s->segmentedControl() == item.titleView) {
      segmentedStrip = s;
    } else {
      std::vector<std::string> lines;
      Sink inner{nullptr, sink.lines, sink.indent};
      auto viewParts = inlineParts(*item.titleView, inner, nullptr, true);
      if (!viewParts.empty()) {
        // A drawn title view replaces the text title, as "== Title View ==".
        parts.push_back("== " + join(viewParts, " ") + " ==");
        titleViewShown = true;
      }
    }
  }
  if (!titleViewShown && !title.empty()) parts.push_back("== " + title + " ==");
  for (const auto& i : item.rightBarButtonItems) parts.push_back(barItem(i, reachable));
  // Everything shares one line, such as "[b1 < Inbox] == Detail == [b2 Edit]"; a bar with no parts
  // draws nothing.
  if (!parts.empty()) line(sink, join(parts, " "));
  if (segmentedStrip) strip(*segmentedStrip, sink);
}

void Painter::tabBar(TabBarController& tabs, Sink& sink) {
  // A pushed screen that hides the bottom bar hides the tabs.
  if (auto nav = std::dynamic_pointer_cast<NavigationController>(tabs.selectedViewController())) {
    const auto& stack = nav->viewControllers();
    // Starts at 1, so only screens pushed above the stack's root can hide the tabs.
    for (size_t i = 1; i < stack.size(); ++i) {
      if (stack[i]->hidesBottomBarWhenPushed) return;
    }
  }
  std::vector<std::string> parts;
  std::weak_ptr<ViewController> weak = tabs.weak_from_this();
  const bool reachable = tabs.tabBarView()->isInteractable();
  for (size_t i = 0; i < tabs.viewControllers().size(); ++i) {
    auto& child = tabs.viewControllers()[i];
    // The title comes from the tab item, then the child's title, then, for a stack, its root's tab
    // item or title.
    std::optional<std::string> title = child->tabBarItem().title;
    if (!title) title = child->title();
    // A navigation stack's tab takes its root screen's title when it has none.
    if (auto nav = std::dynamic_pointer_cast<NavigationController>(child); !title && nav && !nav->viewControllers().empty()) {
      const auto& root = nav->viewControllers().front();
      title = root->tabBarItem().title ? root->tabBarItem().title : root->title();
    }
    // Untitled tabs are numbered from one: index 0 reads "tab 1".
    std::string label = title.value_or("tab " + std::to_string(i + 1));
    RenderedElement e{{}, RenderedElement::Kind::Tab, label, {}, [weak, i] {
                        auto t = std::dynamic_pointer_cast<TabBarController>(weak.lock());
                        return t && t->tapTab(static_cast<int>(i));
                      }, {}};
    const std::string h = add('t', e, reachable && child->tabBarItem().isEnabled);
    std::string text = static_cast<int>(i) == tabs.selectedIndex() ? "*" + label + "*" : label;
    // The selected tab and a badge combine as "[t2 *Inbox* (3)]".
    if (auto badge = child->tabBarItem().badgeValue) text += " (" + *badge + ")";
    parts.push_back(bracket(h, text));
  }
  line(sink, "tabs: " + join(parts, " "));
}

void Painter::strip(PagingTabStrip& s, Sink& sink) {
  std::weak_ptr<ViewController> weak = s.weak_from_this();
  RenderedElement pages{{}, RenderedElement::Kind::Pages, "pager", {}, {}, [weak](bool forward) {
                          auto p = std::dynamic_pointer_cast<PagingTabStrip>(weak.lock());
                          return p && p->swipe(forward);
                        }};
  // The pager's swipe element needs scrolling enabled and at least two pages. Without it the line
  // reads "pager: ..." with no handle.
  const bool swipeable = s.containerView()->isScrollEnabled && s.pages().size() > 1;
  const std::string ph = add('p', pages, swipeable && s.containerView()->isInteractable());
  std::vector<std::string> parts;
  for (size_t i = 0; i < s.pages().size(); ++i) {
    std::string label = s.indicatorInfo(i).title;
    if (label.empty()) label = "page " + std::to_string(i + 1);
    RenderedElement e{{}, RenderedElement::Kind::Button, label, {}, [weak, i] {
                        auto p = std::dynamic_pointer_cast<PagingTabStrip>(weak.lock());
                        return p && p->tapTab(static_cast<int>(i));
                      }, {}};
    // Tab reachability follows whichever control the strip's style draws, the segmented control or
    // the button bar.
    const bool reachable = s.style() == PagingTabStrip::Style::Segmented ? s.segmentedControl()->isInteractable()
                                                                         : s.buttonBarView()->isInteractable();
    const std::string h = add('b', e, reachable);
    parts.push_back(bracket(h, static_cast<int>(i) == s.currentIndex() ? "*" + label + "*" : label));
  }
  // Reads such as "pager p1: [b1 *One*] [b2 Two]".
  line(sink, "pager" + (ph.empty() ? std::string() : " " + ph) + ": " + join(parts, " "));
}

void Painter::alert(AlertController& a, Sink& sink) {
  std::string head = "+--";
  if (a.title() && !a.title()->empty()) head += " " + *a.title();
  if (a.preferredStyle() == AlertController::Style::ActionSheet) head += " (sheet)";
  // A titled sheet opens "+-- Delete? (sheet) --". With no title and no sheet only "+--" is drawn.
  line(sink, head + (head == "+--" ? "" : " --"));
  // Message, fields and actions are drawn inside the box, each line prefixed "| ".
  Sink inner{nullptr, sink.lines, sink.indent + "| "};
  if (a.message && !a.message->empty()) line(inner, *a.message);
  for (const auto& f : a.textFields()) textField(*f, inner);
  std::vector<std::string> actions;
  std::weak_ptr<ViewController> weak = a.weak_from_this();
  for (size_t i = 0; i < a.actions().size(); ++i) {
    const auto& action = a.actions()[i];
    const std::string label = action->title.value_or("");
    RenderedElement e{{}, RenderedElement::Kind::Button, label, {}, [weak, i] {
                        auto alert = std::dynamic_pointer_cast<AlertController>(weak.lock());
                        return alert && alert->tapAction(i);
                      }, {}};
    // Action reachability depends only on the action's enabled flag, not on any view's state.
    const std::string h = add('b', e, action->isEnabled);
    actions.push_back(bracket(h, action->isEnabled ? label : label + " (disabled)"));
  }
  if (!actions.empty()) line(inner, join(actions, " "));
  line(sink, "+--");
}

// The header's nested block lines are held back and appended after its "-- ... --" line, so the
// header comes first.
void Painter::sectionView(View& v, Sink& block, ViewController* current) {
  std::vector<std::string> nested;
  Sink inner{nullptr, &nested, block.indent};
  auto parts = inlineParts(v, inner, current, true);
  if (!parts.empty()) line(block, "-- " + join(parts, " | ") + " --");
  block.lines->insert(block.lines->end(), nested.begin(), nested.end());
}

void Painter::table(TableView& t, Sink& sink, ViewController* current) {
  std::weak_ptr<View> weak = t.weak_from_this();
  // Rows are whole lines even when the table sits inside an inline sink; they go to the outer
  // lines at the outer indent.
  Sink block{nullptr, sink.lines, sink.indent};
  if (auto header = t.tableHeaderView()) walk(*header, block, current);
  // Rows need both selection allowed and a table that can be interacted with.
  const bool rowsReachable = t.allowsSelection && t.isInteractable();
  for (int section = 0; section < t.numberOfSections(); ++section) {
    // A drawn header view is preferred over a header title.
    if (auto header = t.headerViewForSection(section); header && shown(*header)) {
      sectionView(*header, block, current);
    } else if (auto title = t.headerTitleForSection(section)) {
      line(block, "-- " + *title + " --");
    }
    for (int row = 0; row < t.numberOfRows(section); ++row) {
      const IndexPath ip{section, row};
      auto cell = t.cellForRow(ip);
      // A missing or hidden cell draws no line and uses no handle number.
      if (!cell || !shown(*cell)) continue;
      std::vector<std::string> nested;
      Sink cellSink{nullptr, &nested, sink.indent + "  "};
      // A cell's text is its content view's parts, followed by the accessory view's; its own block
      // lines go to nested.
      auto parts = inlineParts(*cell->contentView(), cellSink, current);
      if (cell->accessoryView && shown(*cell->accessoryView)) {
        auto more = inlineParts(*cell->accessoryView, cellSink, current, true);
        parts.insert(parts.end(), more.begin(), more.end());
      }
      std::string label = nameOf(parts, "row");
      RenderedElement e{{}, RenderedElement::Kind::Row, label, cell, [weak, ip] {
                          auto table = std::dynamic_pointer_cast<TableView>(weak.lock());
                          return table && table->tapRow(ip);
                        }, {}};
      const std::string h = add('r', e, rowsReachable);
      // Reads such as "*r3 Inbox | 3 >", with "-" in place of the handle when the row is not
      // registered.
      std::string text = (cell->isSelected() ? "*" : "") + (h.empty() ? std::string("-") : h) + " " +
                         (parts.empty() ? std::string("(empty)") : join(parts, " | "));
      if (cell->accessoryType == CellAccessoryType::DisclosureIndicator) text += " >";
      if (cell->accessoryType == CellAccessoryType::Checkmark) text += " (v)";
      // Each swipe action is its own b element, after "<<". It is reachable whenever the table can
      // be interacted with, even if rows cannot be selected.
      if (auto swipe = t.swipeActions(ip); swipe && !swipe->actions.empty()) {
        std::vector<std::string> actions;
        for (size_t i = 0; i < swipe->actions.size(); ++i) {
          std::string title = swipe->actions[i]->title.value_or("action");
          RenderedElement a{{}, RenderedElement::Kind::Button, title, {}, [weak, ip, i] {
                              auto table = std::dynamic_pointer_cast<TableView>(weak.lock());
                              return table && table->performSwipeAction(ip, i);
                            }, {}};
          actions.push_back(bracket(add('b', a, t.isInteractable()), title));
        }
        text += " << " + join(actions, " ");
      }
      line(block, text);
      // A cell's nested lines follow its row line.
      sink.lines->insert(sink.lines->end(), nested.begin(), nested.end());
    }
    if (auto footer = t.footerViewForSection(section); footer && shown(*footer)) {
      sectionView(*footer, block, current);
    } else if (auto title = t.footerTitleForSection(section)) {
      line(block, "-- " + *title + " --");
    }
  }
  if (auto footer = t.tableFooterView()) walk(*footer, block, current);
}

void Painter::collection(CollectionView& c, Sink& sink, ViewController* current) {
  std::weak_ptr<View> weak = c.weak_from_this();
  Sink block{nullptr, sink.lines, sink.indent};
  // Items need both selection allowed and a collection that can be interacted with.
  const bool reachable = c.allowsSelection && c.isInteractable();
  for (int section = 0; section < c.numberOfSections(); ++section) {
    if (auto header = c.supplementaryView(CollectionViewDataSource::kSectionHeader, section); header && shown(*header)) {
      auto parts = inlineParts(*header, block, current, true);
      if (!parts.empty()) line(block, "-- " + join(parts, " | ") + " --");
    }
    for (int item = 0; item < c.numberOfItems(section); ++item) {
      const IndexPath ip{section, item};
      auto cell = c.cellForItem(ip);
      if (!cell || !shown(*cell)) continue;
      std::vector<std::string> nested;
      Sink cellSink{nullptr, &nested, sink.indent + "  "};
      auto parts = inlineParts(*cell->contentView(), cellSink, current);
      // Items are drawn like table rows, with prefix r and "item" as the fallback name, but with
      // no accessory or swipe actions.
      RenderedElement e{{}, RenderedElement::Kind::Row, nameOf(parts, "item"), cell, [weak, ip] {
                          auto view = std::dynamic_pointer_cast<CollectionView>(weak.lock());
                          return view && view->tapItem(ip);
                        }, {}};
      const std::string h = add('r', e, reachable);
      line(block, (cell->isSelected() ? "*" : "") + (h.empty() ? std::string("-") : h) + " " +
                      (parts.empty() ? std::string("(empty)") : join(parts, " | ")));
      sink.lines->insert(sink.lines->end(), nested.begin(), nested.end());
    }
    if (auto footer = c.supplementaryView(CollectionViewDataSource::kSectionFooter, section); footer && shown(*footer)) {
      auto parts = inlineParts(*footer, block, current, true);
      if (!parts.empty()) line(block, "-- " + join(parts, " | ") + " --");
    }
  }
}

// One thing laid on a window: a screen's view, a presented screen's view, or
// a plain view (a toast, a banner, a custom alert's backdrop).
struct Stratum {
  // The stratum's root view.
  std::shared_ptr<View> view;
  // Null for a plain view, whose lines paint prefixes with "~ ".
  ViewController* owner;
  // The area a stratum must fill to count as covering.
  Rect windowBounds;
};

// A stratum covers only when it is a controller's drawn view that takes touches and whose frame
// contains the bounds. A 0,0,390,844 frame over 0,0,390,844 bounds covers; a sheet 300 high does
// not.
bool covers(const Stratum& l) {
  if (!l.owner || !shown(*l.view) || !l.view->isUserInteractionEnabled) return false;
  const Rect& f = l.view->frame();
  return f.x() <= l.windowBounds.x() && f.y() <= l.windowBounds.y() && f.maxX() >= l.windowBounds.maxX() &&
         f.maxY() >= l.windowBounds.maxY();
}

std::string overlayLine() {
  const auto& s = ProgressHUD::state();
  std::string text;
  switch (s.kind) {
    // Each kind reads differently: "(( busy ))" with no status, "(( 45% Uploading ))" at progress
    // 0.45, "(( error: Failed ))".
    case ProgressHUD::Kind::Indicator: text = s.status.value_or("busy"); break;
    case ProgressHUD::Kind::Progress:
      text = number(s.progress * 100) + "%" + (s.status ? " " + *s.status : "");
      break;
    case ProgressHUD::Kind::Success: text = "success: " + s.status.value_or(""); break;
    case ProgressHUD::Kind::Error: text = "error: " + s.status.value_or(""); break;
    case ProgressHUD::Kind::Info: text = "info: " + s.status.value_or(""); break;
    case ProgressHUD::Kind::Image: text = "(" + s.imageName + ") " + s.status.value_or(""); break;
  }
  return "(( " + text + " ))";
}

Rendering paint(const std::vector<Stratum>& layers) {
  Rendering out;
  // A full-screen presentation hides what lies beneath it.
  size_t first = 0;
  // The last stratum owned by a presented controller that covers its presenter becomes the lowest
  // one drawn; strata below it are not drawn at all.
  for (size_t i = 0; i < layers.size(); ++i) {
    if (layers[i].owner && layers[i].owner->presentingViewController() && layers[i].owner->coversPresenter()) first = i;
  }
  // Handles go to the topmost layer that covers the window, and above.
  size_t active = first;
  // Strata from first up to, but not including, the topmost covering one are drawn without
  // handles.
  for (size_t i = first; i < layers.size(); ++i) {
    if (covers(layers[i])) active = i;
  }
  out.blockedByOverlay = ProgressHUD::blocksTouches();
  Painter painter(out);
  std::vector<std::string> lines;
  for (size_t i = first; i < layers.size(); ++i) {
    // Overlay touch blocking leaves every stratum drawn but without handles.
    painter.interactive = i >= active && !out.blockedByOverlay;
    const Stratum& l = layers[i];
    // A screen laid over a stack takes the edge from it.
    if (l.owner && painter.interactive && shown(*l.view)) out.edgeSwipe = nullptr;
    if (l.owner) {
      Sink sink{nullptr, &lines, ""};
      painter.renderController(*l.owner, sink);
    } else {
      std::vector<std::string> own;
      Sink sink{nullptr, &own, ""};
      painter.walk(*l.view, sink, nullptr);
      // Plain views such as toasts are marked with "~ " in front of each line.
      for (auto& text : own) lines.push_back("~ " + text);
    }
  }
  // The overlay line comes last, after every stratum.
  if (ProgressHUD::isVisible()) lines.push_back(overlayLine());
  for (const auto& text : lines) out.text += text + "\n";
  return out;
}

void collectLayers(Window& window, std::vector<Stratum>& layers) {
  // A hidden window adds no strata. Otherwise each direct subview, in subview order, is one
  // stratum, with its owning controller if it has one.
  if (window.isHidden()) return;
  for (const auto& v : std::vector<std::shared_ptr<View>>(window.subviews())) {
    layers.push_back({v, v->owningViewController(), window.bounds()});
  }
}

}  // namespace

Rendering Renderer::render() {
  std::vector<Stratum> layers;
  // Strata from every window, in the order windows() returns them, are drawn as one picture.
  for (const auto& w : Application::shared().windows()) collectLayers(*w, layers);
  return paint(layers);
}

Rendering Renderer::render(Window& window) {
  std::vector<Stratum> layers;
  collectLayers(window, layers);
  return paint(layers);
}

Rendering Renderer::render(ViewController& controller) {
  std::vector<Stratum> layers;
  // The controller's own view bounds serve as the area for every presented screen in the chain.
  const Rect bounds = controller.view()->bounds();
  layers.push_back({controller.view(), &controller, bounds});
  for (auto p = controller.presentedViewController(); p; p = p->presentedViewController()) {
    layers.push_back({p->view(), p.get(), bounds});
  }
  return paint(layers);
}

}  // namespace platform::ui
