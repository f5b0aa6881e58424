/*
 * Implements the core of the place store as a resettable singleton. Its parts are built lazily:
 * managedObjectContext() creates the main context on first use from a coordinator that is opened
 * at most once. Fetches, saves and selected-place lookups all go through that one context. The
 * constructor subscribes to every context's did-save notification, so saves from other contexts
 * are merged into the main context on a later turn of the main queue, and it wires the mesh
 * delegates. Place-load listeners are held weakly and are pruned and visited through
 * forEachListener.
 */
#include "mesh/app/DIZDatabaseManager.hpp"

#include "mesh/app/DIZAppStateManager.hpp"
#include "mesh/app/DIZPersistentStoreCoordinator.hpp"
#include "mesh/app/DIZUtilities.hpp"
#include "mesh/app/ZUZozevManager.hpp"
#include "platform/Dispatch.hpp"
#include "platform/Log.hpp"
#include "platform/Singletons.hpp"

namespace {

constexpr const char* kStoreLogChannel = "mesh store";

// Writes the error's description followed by its user info rendered as JSON.
void logUnresolved(const platform::Error& error) {
  platform::Log::write(kStoreLogChannel, "Unresolved error " + error.localizedDescription() + ", " +
                                             platform::Value(error.userInfo).toJsonString());
}

}  // namespace

DIZDatabaseManager& DIZDatabaseManager::sharedInstance() {
  return platform::ResettableSingleton<DIZDatabaseManager>::get();
}

DIZDatabaseManager::DIZDatabaseManager() {
  // The token is kept so the destructor can remove this observer, whose callback captures this.
  didSaveObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
      DIZManagedObjectContext::kDidSaveNotification, [this](const platform::Notification& n) { mergeChanges(n); });
  // The first use of the store wires every mesh callback to the event bridge.
  ZUZozevManager::sharedInstance().setUpDelegates();
}

DIZDatabaseManager::~DIZDatabaseManager() {
  platform::NotificationCenter::defaultCenter().removeObserver(didSaveObserver_);
}

std::shared_ptr<DIZPersistentStoreCoordinator> DIZDatabaseManager::persistentStoreCoordinator() {
  // The flag allows one attempt. After a failure, later calls return nullptr without opening or
  // logging again.
  if (!triedOpening_) {
    triedOpening_ = true;
    const std::string path = DIZUtilities::documentsDirectoryPathURL() + "/" + kStoreFileName;
    platform::Error error;
    coordinator_ = DIZPersistentStoreCoordinator::open(managedObjectModel(), path, &error);
    if (!coordinator_) {
      openError_ = error;
      logUnresolved(error);
    }
  }
  return coordinator_;
}

DIZManagedObjectContext& DIZDatabaseManager::managedObjectContext() {
  // The context is built on whatever the coordinator call returned, nullptr included.
  if (!context_) context_ = std::make_unique<DIZManagedObjectContext>(persistentStoreCoordinator());
  return *context_;
}

bool DIZDatabaseManager::saveContext(platform::Error* error) {
  auto& context = managedObjectContext();
  // Having nothing to save counts as success and leaves error untouched.
  if (!context.hasChanges()) return true;
  platform::Error failure;
  if (context.save(&failure)) return true;
  logUnresolved(failure);
  // The caller's error is filled only on failure.
  if (error) *error = failure;
  return false;
}

std::optional<std::vector<DIZDatabaseManager::ObjectPtr>> DIZDatabaseManager::fetchObjectsWithEntityName(
    const std::string& entityName, platform::Error* error) {
  return managedObjectContext().fetch(entityName, error);
}

std::optional<std::vector<DIZDatabaseManager::ObjectPtr>> DIZDatabaseManager::fetchObjectsWithEntityName(
    const std::string& entityName, const DIZPredicate& predicate, platform::Error* error) {
  return managedObjectContext().fetch(entityName, predicate, error);
}

std::optional<std::vector<DIZDatabaseManager::ObjectPtr>> DIZDatabaseManager::fetchObjectsWithEntityName(
    const std::string& entityName, const std::string& format, platform::Value::Array arguments,
    platform::Error* error) {
  // A format that cannot be parsed returns nothing, with error filled by withFormat, and no fetch
  // is made.
  auto predicate = DIZPredicate::withFormat(format, std::move(arguments), error);
  if (!predicate) return std::nullopt;
  return fetchObjectsWithEntityName(entityName, *predicate, error);
}

DIZDatabaseManager::ObjectPtr DIZDatabaseManager::selectedPlace() const {
  const auto& place = DIZAppStateManager::sharedInstance().selectedPlace();
  // A selected place that has been deleted is treated as no place.
  return place && !place->isDeleted() ? place : nullptr;
}

DIZDatabaseManager::ObjectPtr DIZDatabaseManager::findInSelectedPlace(const std::string& relationship,
                                                                      const std::string& idKey, int64_t id) const {
  auto place = selectedPlace();
  if (!place) return nullptr;
  for (const auto& member : place->toMany(relationship)) {
    const auto& value = member->valueForKey(idKey);
    // Values are compared as doubles, so a stored 5 or 5.0 matches id 5. Non-numeric values are
    // skipped, and the first match wins.
    if (value.isNumber() && *value.asDouble() == static_cast<double>(id)) return member;
  }
  return nullptr;
}

DIZDatabaseManager::ObjectPtr DIZDatabaseManager::getDeviceEntityWithId(int64_t deviceId) {
  return findInSelectedPlace("devices", "deviceId", deviceId);
}

DIZDatabaseManager::ObjectPtr DIZDatabaseManager::getAreaEntityWithId(int64_t areaId) {
  return findInSelectedPlace("areas", "areaID", areaId);
}

DIZDatabaseManager::ObjectPtr DIZDatabaseManager::settingsForCurrentlySelectedPlace() {
  auto place = selectedPlace();
  return place ? place->toOne("settings") : nullptr;
}

DIZDatabaseManager::ObjectPtr DIZDatabaseManager::fetchSettingsEntity() { return settingsForCurrentlySelectedPlace(); }

DIZDatabaseManager::ObjectPtr DIZDatabaseManager::retrieveSingleObjectWithDictionary(const platform::Value::Map&) {
  return nullptr;
}
DIZDatabaseManager::ObjectPtr DIZDatabaseManager::retrieveManyObjectWithDictionary(const platform::Value::Map&) {
  return nullptr;
}
DIZDatabaseManager::ObjectPtr DIZDatabaseManager::retrieveOneValueWithDictionary(const platform::Value::Map&) {
  return nullptr;
}

void DIZDatabaseManager::mergeChanges(const platform::Notification& notification) {
  // The main context's own saves are skipped, and before the context exists there is nothing to
  // merge into.
  if (!context_ || notification.object == context_.get()) return;
  // The notification is captured by value for the later block. The block checks that the singleton
  // still exists and reaches it through sharedInstance rather than this, since a reset may happen
  // in between.
  platform::DispatchQueue::main().async([notification] {
    if (platform::ResettableSingleton<DIZDatabaseManager>::exists())
      DIZDatabaseManager::sharedInstance().updateMainContext(notification);
  });
}

void DIZDatabaseManager::updateMainContext(const platform::Notification& notification) {
  managedObjectContext().mergeChangesFromContextDidSaveNotification(notification);
}

void DIZDatabaseManager::addPlaceLoadListener(std::weak_ptr<DIZPlaceLoadListener> listener) {
  listeners_.push_back(std::move(listener));
}

void DIZDatabaseManager::forEachListener(const std::function<void(DIZPlaceLoadListener&)>& visit) {
  // Expired listeners are pruned, and a copy is iterated so that a visit adding a listener does
  // not disturb the loop.
  std::erase_if(listeners_, [](const auto& l) { return l.expired(); });
  const auto listeners = listeners_;
  for (const auto& weak : listeners)
    if (auto listener = weak.lock()) visit(*listener);
}
