#pragma once
// The one way the rename and type-icon screens are opened: with the room or
// the load they edit and the screen that hears of a save, presented full
// screen over the opener. Without an item nothing is opened. Main thread.
#include <memory>
#include <type_traits>

#include "app/model/Device.hpp"
#include "app/model/Place.hpp"
#include "platform/ui/ViewController.hpp"
#include "screens/common/BaseViewController.hpp"
#include "screens/common/SuccessAlertStruct.hpp"

template <typename Editor, typename Item>
std::shared_ptr<Editor> presentItemEditor(platform::ui::ViewController& opener, std::shared_ptr<Item> item,
                                          std::weak_ptr<EditSucessDelegate> delegate, bool animated) {
  static_assert(std::is_same_v<Item, Room> || std::is_same_v<Item, Device>, "a room or a load");
  if (!item) return nullptr;
  auto editor = instantiateScene<Editor>();
  if (!editor) return nullptr;
  if constexpr (std::is_same_v<Item, Room>) {
    editor->room_ = std::move(item);
  } else {
    editor->device_ = std::move(item);
  }
  editor->delegate_ = std::move(delegate);
  editor->modalPresentationStyle = platform::ui::ModalPresentationStyle::FullScreen;
  opener.present(editor, animated);
  return editor;
}
