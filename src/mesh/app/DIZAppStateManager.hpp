#pragma once
// The mesh layer's application state: for now the selected place and its
// restoration from the object identifier remembered in the user defaults.
// The bearer switch, the default place and gateway discovery join it with
// the rest of the application state. Main thread only.
#include "mesh/app/DIZManagedObject.hpp"

class DIZAppStateManager {
 public:
  // User default holding the selected place's object URI.
  static constexpr const char* kLastSelectedPlaceKey = "kDIZLastSelectedPlaceID";

  static DIZAppStateManager& sharedInstance();

  const DIZManagedObject::Ptr& selectedPlace() const { return selectedPlace_; }
  void setSelectedPlace(DIZManagedObject::Ptr place) { selectedPlace_ = std::move(place); }

  // Selects the place whose object URI the user default names, then has the
  // store load it. A missing default, or one naming no stored place, leaves
  // the selection as it was.
  void setupPlace();

 private:
  DIZManagedObject::Ptr selectedPlace_;
};
