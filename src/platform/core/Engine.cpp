/*
 * Runs the game: owns the objects and systems, steps them through each frame, and replaces scenes.
 * Activation changes lead to RefreshBehaviour, which calls Awake, OnEnable and OnDisable and
 * queues Start; the frame's walks then call behaviours that are started, enabled and on an active
 * object. Destroy and RequestLoad just note what is wanted, and EndOfFrame carries it out once the
 * frame's callbacks are over. Behaviour lists hold raw pointers whose entries become null on
 * destruction and are closed up later, so places in them stay valid while a walk is under way.
 * Scene building and Instantiate hold back Awake until their objects are complete.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

#include "platform/core/Behaviour.h"
#include "platform/core/ComponentClass.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"

namespace engine {
namespace {

// Top of a stack of engines linked through previous_, so engines must be destroyed in the reverse
// order of their creation.
Engine* g_current = nullptr;
// Slack in seconds for due times: with a call due at 1.5, a clock at 1.4999995 already counts as
// reaching it, so rounding does not cost a frame.
constexpr double kTimeEpsilon = 1e-6;  // see Sequencer.cpp

}  // namespace

// Time's clocks are static, hence shared by engines, and a new engine starts them afresh.
Engine::Engine() : previous_(g_current) {
  g_current = this;
  Time::Reset();
  Log::ForgetRepeats();
}

Engine::~Engine() {
  // Goes first: destroying the load joins its worker thread, which uses the scene factory and the
  // PendingLoad itself.
  pending_.reset();
  for (System* s : systems_) s->SceneUnloading();
  // Objects go while the systems are alive and this engine is still current, because OnDestroy and
  // OnDisable may ask for either.
  DestroyRoots(/*keepPersistent=*/false);
  systems_.clear();
  systemLookups_.clear();
  ownedSystems_.clear();
  g_current = previous_;
}

KeyValueStore& Engine::store() const {
  if (!store_) throw EngineError("no key-value store is set up");
  return *store_;
}

Engine& Engine::Current() {
  if (!g_current) throw EngineError("no engine is running");
  return *g_current;
}

Engine* Engine::CurrentOrNull() {
  return g_current;
}

// Returns false when fn threw. The exception stops here, so the caller's loop goes on with its
// next entry.
bool Engine::Guard(const std::string& who, const std::function<void()>& fn) {
  try {
    fn();
    return true;
  } catch (const std::exception& e) {
    Log::Error("error: " + who + ": " + e.what());
  } catch (...) {
    Log::Error("error: " + who + ": unknown exception");
  }
  return false;
}

std::string Engine::Describe(const Component& c, const char* callback) {
  return c.typeName() + "." + callback + " on '" + c.gameObject().path() + "'";
}

void Engine::ReportFailure(HandleId component, const char* callback, const char* what) {
  // Looked up by handle, since the callback that threw may have destroyed its own component.
  const auto* c = static_cast<const Component*>(Entity::Resolve(component));
  const std::string who =
      c ? Describe(*c, callback) : std::string(callback) + " on a destroyed component";
  Log::Error("error: " + who + ": " + what);
}

// ---------------------------------------------------------------------------------------------
// The frame.

void Engine::Frame(double realDelta) {
  // 1. Clocks.
  Time::unscaledDeltaTime = realDelta;
  // Scaled time drives scheduled calls and fixed steps. With realDelta 0.02 and timeScale 0.5,
  // time advances 0.01 and realtimeSinceStartup 0.02; at timeScale 0 Update still runs, with
  // deltaTime 0.
  Time::deltaTime = realDelta * Time::timeScale;
  Time::time += Time::deltaTime;
  Time::realtimeSinceStartup += realDelta;
  ++Time::frameCount;
  sequencer_.BeginFrame();
  for (System* s : stepSystems_[0]) s->BeginFrame();
  // 2. Starts.
  RunStarts();
  // 3. Scheduled calls, then SDK events.
  RunScheduled();
  for (System* s : stepSystems_[1]) s->EarlyUpdate();
  // 4. Fixed steps.
  FixedSteps();
  // 5. Update.
  Walk("Update", 1, [](Behaviour& b) { b.Update(); });
  // 6. Timed sequences.
  sequencer_.ResumeDue(Time::time, Time::realtimeSinceStartup);
  // 7. LateUpdate and drawing.
  Walk("LateUpdate", 2, [](Behaviour& b) { b.LateUpdate(); });
  for (System* s : stepSystems_[3]) s->Render();
  // 8. End of frame.
  EndOfFrame();
}

// Walks the behaviours of walks_[k] that are started and enabled on an active object, in
// creation order. They are kept in active_[k], made again from walks_[k] when a behaviour's state
// changed since; when one changes during the walk, the rest of the walk goes through walks_[k]
// itself (entries there at the walk's start), as a walk of the whole list would.
template <class F>
void Engine::Walk(const char* callback, int k, F&& call) {
  std::vector<Behaviour*>& full = walks_[k];
  std::vector<Active>& active = active_[k];
  // Filtering the full list is worth doing just after a change; in a steady scene the frames reuse
  // the same entries.
  if (activeStale_[k]) {
    active.clear();
    for (std::size_t i = 0; i < full.size(); ++i)
      if (Behaviour* b = full[i]; b && b->activeEnabled_ && b->started_)
        active.push_back({b, i, b->handle()});
    activeStale_[k] = false;
  }
  // Behaviours appended by a callback land at n or beyond and are left for the next walk.
  const std::size_t n = full.size();
  const std::uint64_t changes = walkChanges_;
  // Nothing changes active during the walk (only a walk makes it again), so its ends are kept;
  // the behaviour itself is not read after its callback, which may have destroyed it (Guard's
  // boundary, with the handle and place kept in the entry).
  for (const Active *it = active.data(), *end = it + active.size(); it != end; ++it) {
    Guard(it->who, callback, [&] { call(*it->behaviour); });
    // The count is compared after each callback, so a walk in which nothing changes state stays on
    // the short list.
    if (walkChanges_ == changes) continue;
    // Continues from the place after the current behaviour and tests each one afresh. If active
    // entries sit at 0, 3 and 7 and the callback at 3 disables 7, the loop goes on from 4 and
    // skips 7. The min covers a list that became shorter meanwhile.
    for (std::size_t j = it->at + 1; j < std::min(n, full.size()); ++j) {
      Behaviour* c = full[j];
      if (!c || !c->activeEnabled_ || !c->started_) continue;
      Guard(*c, callback, [&] { call(*c); });
    }
    return;
  }
}

void Engine::RunStarts() {
  if (startQueue_.empty()) return;
  std::vector<Behaviour*> due;
  // Taken out before running: a behaviour that a Start activates is queued for the next frame.
  due.swap(startQueue_);
  // The queue is in order of activation, which can differ from the order of creation that serial
  // gives.
  std::sort(due.begin(), due.end(),
            [](const Behaviour* a, const Behaviour* b) { return a->serial() < b->serial(); });
  for (Behaviour* b : due) {
    // Cleared even when Start is skipped, so that a behaviour disabled before its turn is queued
    // again when it is next enabled.
    b->startQueued_ = false;
    if (b->started_ || !b->activeEnabled_) continue;
    // Set before the call, so a Start that throws is not repeated. The walks later in this frame
    // already include the behaviour.
    b->started_ = true;
    WalkStateChanged();
    Guard(*b, "Start", [b] { b->Start(); });
  }
}

void Engine::RunScheduled() {
  if (scheduled_.empty() || scheduled_.top().due > Time::time + kTimeEpsilon) return;
  // All due calls are collected before the first one runs. A call that schedules another with
  // delay 0 therefore gets it next frame instead of looping here.
  std::vector<Scheduled> due;
  while (!scheduled_.empty() && scheduled_.top().due <= Time::time + kTimeEpsilon) {
    due.push_back(scheduled_.top());
    scheduled_.pop();
  }
  for (auto& call : due) {
    // Resolved just before each call, because an earlier call in the batch may have destroyed this
    // owner.
    auto* owner = static_cast<Behaviour*>(Entity::Resolve(call.owner));
    if (!owner || owner->destroyed()) continue;
    Guard(*owner, "Invoke", call.fn);
  }
}

// Turns variable frame time into equal steps and carries the rest over. With a step of 0.02, a
// remainder of 0.005 and a deltaTime of 0.05 make 0.055: two steps run and 0.015 is kept. The 1e-9
// stops rounding from putting off a step that is just full.
void Engine::FixedSteps() {
  fixedAccumulator_ += Time::deltaTime;
  while (fixedAccumulator_ + 1e-9 >= Time::fixedDeltaTime) {
    fixedAccumulator_ -= Time::fixedDeltaTime;
    Walk("FixedUpdate", 0, [](Behaviour& b) { b.FixedUpdate(); });
    for (System* s : stepSystems_[2]) s->FixedStep(Time::fixedDeltaTime);
  }
}

void Engine::EndOfFrame() {
  // Repeats until both lists stay empty, since an OnDestroy may ask for further destroys.
  while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
    std::vector<HandleId> comps, objs;
    comps.swap(destroyComponents_);
    objs.swap(destroyObjects_);
    // Handles rather than pointers: something already freed, such as a child that went with its
    // parent, resolves to null and is skipped.
    for (HandleId id : comps)
      if (auto* c = static_cast<Component*>(Entity::Resolve(id))) DestroyComponentNow(*c);
    for (HandleId id : objs)
      if (auto* o = static_cast<Object*>(Entity::Resolve(id))) DestroyNow(*o);
  }
  // No walk of this frame is running any more, so entries may change places.
  CompactBehaviours();

  if (!pending_) return;
  PendingLoad& p = *pending_;
  if (p.async) {
    // Acquire pairs with the release store in RequestLoadAsync: once the flag reads true, the
    // worker's parsed scene and error text are visible here. Until then the load stays pending and
    // is looked at again next frame.
    if (!p.async->parsed_.load(std::memory_order_acquire)) return;
    if (!p.error.empty()) {
      Log::Error("error: " + p.error);
      // A failed load is also done, so code waiting for done does not wait forever. The current
      // scene stays.
      p.async->failed_ = p.async->done_ = true;
      pending_.reset();
      return;
    }
    // The parsed scene is kept until the game allows the switch; this is asked again at the end of
    // each frame.
    if (!p.async->allowSceneActivation) return;
  } else {
    try {
      p.parsed = factory_->Parse(p.name);
    } catch (const std::exception& e) {
      Log::Error(std::string("error: ") + e.what());
      pending_.reset();
      return;
    }
  }
  // Moved out before the switch, because callbacks run by it may request another load. That one
  // goes into the empty pending_ and is handled at the end of a later frame.
  std::unique_ptr<PendingLoad> load = std::move(pending_);
  SwitchScene(*load->parsed);
  if (load->async) load->async->done_ = true;
}

// ---------------------------------------------------------------------------------------------
// Objects and behaviours.

Object& Engine::CreateObject(std::string name, Object* parent) {
  auto obj = std::unique_ptr<Object>(new Object(*this, std::move(name)));
  Object& o = *obj;
  // Remembers the place in objects_, so that DestroySubtree can remove the object without a
  // search.
  o.ownerIndex_ = objects_.size();
  objects_.push_back(std::move(obj));
  o.parent_ = parent;
  if (parent) {
    parent->children_.push_back(&o);
  } else {
    roots_.push_back(&o);
    // Roots are enough here: Refresh reaches the children from them when the build ends.
    if (building_) builtRoots_.push_back(&o);
  }
  return o;
}

// The object goes to the end of its new list, even when the parent is unchanged; the order of its
// old siblings is kept.
void Engine::Reparent(Object& object, Object* parent) {
  auto& from = object.parent_ ? object.parent_->children_ : roots_;
  from.erase(std::remove(from.begin(), from.end(), &object), from.end());
  object.parent_ = parent;
  (parent ? parent->children_ : roots_).push_back(&object);
}

void Engine::ComponentAdded(Component& component) {
  TypeRegistry::LabelFields(component);
  auto* b = ComponentAs<Behaviour>(&component);
  if (!b) return;
  b->listIndex_ = behaviours_.size();
  behaviours_.push_back(b);
  // An unregistered class has no record of its callbacks, so it is put in all three walks.
  const TypeDesc* desc = ComponentClass::Desc(component);
  const unsigned callbacks = desc ? desc->callbacks : kAllCallbacks;
  // Bit k of the mask selects walks_[k]: a mask of 5 (1 + 4) enters the behaviour in lists 0 and
  // 2. The stored places let Unlist clear the entries without searching.
  for (int k = 0; k < 3; ++k)
    if (callbacks & (1u << k)) {
      b->walkIndex_[k] = walks_[k].size();
      walks_[k].push_back(b);
    }
  // During a build the object may be incomplete, so Awake waits for EndSceneBuild.
  if (!building_ && component.gameObject().activeInHierarchy()) RefreshBehaviour(*b);
}

void Engine::ActivationChanged(Object& object) {
  if (!building_) Refresh(object);
}

// Before Awake there is nothing to bring up to date: RefreshBehaviour reads enabled_ when it wakes
// the behaviour.
void Engine::EnabledChanged(Behaviour& behaviour) {
  if (!building_ && behaviour.awoken_) RefreshBehaviour(behaviour);
}

void Engine::Refresh(Object& object) {
  // Components that callbacks add are handled by ComponentAdded, so the loop covers those present
  // now; the second bound covers a list that became shorter.
  const std::size_t n = object.components_.size();
  for (std::size_t i = 0; i < n && i < object.components_.size(); ++i)
    if (auto* b = ComponentAs<Behaviour>(object.components_[i].get())) RefreshBehaviour(*b);
  // A copy, as callbacks may change the children. A child that was moved to another parent
  // meanwhile is skipped, and so is an inactive one, whose subtree is inactive whatever happens
  // above it.
  std::vector<Object*> children = object.children_;
  for (Object* c : children)
    if (c->active_ && c->parent_ == &object) Refresh(*c);
}

// Compares what the behaviour's state should be with activeEnabled_ and runs the callbacks that
// close the gap. Calling it when nothing changed runs no Awake, OnEnable or OnDisable. Flags are
// set before their callbacks, so a nested call from inside one does not run it again.
void Engine::RefreshBehaviour(Behaviour& b) {
  auto objectActive = [&b] { return !b.destroyed() && b.gameObject().activeInHierarchy(); };
  bool active = objectActive();
  // Awake depends on the object being active and not on enabled_: a disabled behaviour is awoken
  // too, without OnEnable or Start.
  if (active && !b.awoken_) {
    b.awoken_ = true;
    Guard(b, "Awake", [&b] { b.Awake(); });
    // Asked again because Awake may have deactivated or destroyed its own object.
    active = objectActive();
  }
  const bool want = active && b.enabled_;
  if (want && !b.activeEnabled_) {
    b.activeEnabled_ = true;
    WalkStateChanged();
    // Start is queued once in a behaviour's life unless it was skipped; enabling it again after
    // Start just runs OnEnable.
    if (!b.started_ && !b.startQueued_) {
      b.startQueued_ = true;
      startQueue_.push_back(&b);
    }
    Guard(b, "OnEnable", [&b] { b.OnEnable(); });
  } else if (!want && b.activeEnabled_) {
    b.activeEnabled_ = false;
    WalkStateChanged();
    Guard(b, "OnDisable", [&b] { b.OnDisable(); });
  }
  // Sequences end when the object becomes inactive, but go on when just the behaviour is disabled.
  if (!objectActive()) sequencer_.StopAll(b);
}

void Engine::Destroy(Object& object) {
  // A second request in the same frame is ignored, so the list holds each object once.
  if (object.destroyPending_) return;
  object.destroyPending_ = true;
  destroyObjects_.push_back(object.handle());
}

void Engine::Destroy(Component& component) {
  if (component.destroyPending_) return;
  component.destroyPending_ = true;
  destroyComponents_.push_back(component.handle());
}

// The part of destruction before OnDestroy: OnDisable if the behaviour was active, then its
// sequences and scheduled calls are dropped.
void Engine::Teardown(Behaviour& b) {
  if (b.activeEnabled_) {
    b.activeEnabled_ = false;
    WalkStateChanged();
    Guard(b, "OnDisable", [&b] { b.OnDisable(); });
  }
  sequencer_.StopAll(b);
  CancelScheduled(b);
}

void Engine::DestroyComponentNow(Component& component) {
  component.destroyPending_ = true;
  if (auto* b = ComponentAs<Behaviour>(&component)) {
    Teardown(*b);
    // OnDestroy is the counterpart of Awake: a behaviour that was never awoken gets neither.
    if (b->awoken_) Guard(*b, "OnDestroy", [b] { b->OnDestroy(); });
    // startQueue_ holds raw pointers, so the entry must go before the component is freed.
    if (b->startQueued_) std::erase(startQueue_, b);
    Unlist(*b);
    behavioursDirty_ = true;
  }
  Object& owner = *component.object_;
  auto& list = owner.components_;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &component; });
  if (it != list.end()) list.erase(it);  // frees the component
  owner.lookups_.clear();
}

void Engine::DestroyNow(Object& object) {
  auto& siblings = object.parent_ ? object.parent_->children_ : roots_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), &object), siblings.end());
  DestroySubtree(object);
}

// The roots go at once: each is destroyed as DestroyNow would, and the list of roots is
// filtered once at the end instead of searched for each (a scene has thousands of roots). Only
// the entries there were before are filtered: a root made by a callback meanwhile comes after
// them (and may have the address of one destroyed before it).
void Engine::DestroyRoots(bool keepPersistent) {
  // Collected first, since the callbacks run below may change roots_.
  std::vector<Object*> gone;
  for (Object* r : roots_)
    if (!keepPersistent || !r->persistent_) gone.push_back(r);
  const std::size_t before = roots_.size();
  for (Object* r : gone) DestroySubtree(*r);
  std::sort(gone.begin(), gone.end());
  // With 5 roots before and one added by a callback, just the first 5 entries are filtered. The
  // min covers callbacks that took roots out of the list.
  const auto end = roots_.begin() + static_cast<std::ptrdiff_t>(std::min(before, roots_.size()));
  roots_.erase(
      std::remove_if(roots_.begin(), end,
                     [&](Object* r) { return std::binary_search(gone.begin(), gone.end(), r); }),
      end);
}

// The lists are the engine's kept ones, borrowed for the call: a callback that tears down more
// (a scene load from an OnDestroy) finds them taken and makes its own.
void Engine::DestroySubtree(Object& object) {
  // It leaves its parent before its behaviours' last callbacks run.
  Object::HierarchyChanged();
  std::vector<Object*> subtree = std::move(subtreeScratch_);  // pre-order
  std::vector<Object*> stack = std::move(stackScratch_);
  std::vector<Behaviour*> behaviours = std::move(behaviourScratch_);
  subtree.clear();
  stack.assign(1, &object);
  behaviours.clear();
  // Children are pushed in reverse so that they are popped in order: a root with children A (which
  // has A1) and B gives root, A, A1, B.
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    subtree.push_back(o);
    // Marked before any callback runs, so a Destroy of something in this subtree does nothing.
    o->destroyPending_ = true;
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
  }
  for (Object* o : subtree)
    for (auto& c : o->components_) {
      c->destroyPending_ = true;
      if (auto* b = ComponentAs<Behaviour>(c.get())) behaviours.push_back(b);
    }
  // Separate passes: each behaviour is torn down before the first OnDestroy, and nothing is freed
  // until all have run, so an OnDestroy can still reach the other objects of the subtree.
  for (Behaviour* b : behaviours) Teardown(*b);
  for (Behaviour* b : behaviours)
    if (b->awoken_) Guard(*b, "OnDestroy", [b] { b->OnDestroy(); });
  for (Behaviour* b : behaviours) {
    if (b->startQueued_) std::erase(startQueue_, b);
    sequencer_.StopAll(*b);  // a sequence started by OnDestroy ends here too
    Unlist(*b);
  }
  behavioursDirty_ = true;

  std::erase(builtRoots_, &object);
  // Backwards through the pre-order, so children are freed before their parents.
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    Object* o = *it;
    o->components_.clear();
    o->lookups_.clear();
    const std::size_t idx = o->ownerIndex_;
    // Removal by moving the last object into the gap: with 10 objects and idx 3, object 9 moves to
    // place 3 and records it, then the end is popped. The order of objects_ therefore means
    // nothing.
    if (idx != objects_.size() - 1) {
      std::swap(objects_[idx], objects_.back());
      objects_[idx]->ownerIndex_ = idx;
    }
    objects_.pop_back();
  }
  // Handed back emptied or stale, but with their room; the next call clears them before use.
  subtreeScratch_ = std::move(subtree);
  stackScratch_ = std::move(stack);
  behaviourScratch_ = std::move(behaviours);
}

void Engine::Unlist(Behaviour& b) {
  WalkStateChanged();
  // Set to null instead of erased, so that the places stored in other behaviours and in a running
  // walk stay right.
  behaviours_[b.listIndex_] = nullptr;
  for (int k = 0; k < 3; ++k) {
    auto& list = walks_[k];
    // The place is checked because the behaviour may not be in this walk, and its index then says
    // nothing.
    if (b.walkIndex_[k] < list.size() && list[b.walkIndex_[k]] == &b)
      list[b.walkIndex_[k]] = nullptr;
  }
}

// Closes the gaps in place and keeps creation order: [A, null, B] becomes [A, B], and B's stored
// place goes from 2 to 1. The stored places must change along with the entries, since Unlist
// writes through them.
void Engine::CompactBehaviours() {
  if (!behavioursDirty_) return;
  behavioursDirty_ = false;
  std::size_t out = 0;
  for (Behaviour* b : behaviours_) {
    if (!b) continue;
    b->listIndex_ = out;
    behaviours_[out++] = b;
  }
  behaviours_.resize(out);
  for (int k = 0; k < 3; ++k) {
    auto& list = walks_[k];
    out = 0;
    for (Behaviour* b : list) {
      if (!b) continue;
      b->walkIndex_[k] = out;
      list[out++] = b;
    }
    list.resize(out);
  }
}

const std::vector<HandleId>& Engine::TakeMoved() {
  taken_.swap(moved_);
  // Emptied before the transforms are told, so a move noted from here on belongs to the next
  // answer.
  moved_.clear();
  for (HandleId id : taken_)
    if (auto* o = static_cast<Object*>(Entity::Resolve(id))) o->transform().Unlisted();
  return taken_;
}

int Engine::behaviourCount() const {
  return static_cast<int>(std::count_if(behaviours_.begin(), behaviours_.end(),
                                        [](const Behaviour* b) { return b != nullptr; }));
}

// The delay is in scaled time, and a negative one counts as 0. The running order number makes
// calls with the same due time run in the order they were scheduled.
void Engine::Schedule(Behaviour& owner, std::function<void()> fn, double delay) {
  scheduled_.push(
      {Time::time + std::max(0.0, delay), scheduleOrder_++, owner.handle(), std::move(fn)});
}

// A priority queue cannot remove from its middle, so it is emptied and refilled with the other
// owners' calls. They keep their due time and number, hence their order.
void Engine::CancelScheduled(Behaviour& owner) {
  if (scheduled_.empty()) return;
  std::vector<Scheduled> keep;
  while (!scheduled_.empty()) {
    if (!(scheduled_.top().owner == owner.handle())) keep.push_back(scheduled_.top());
    scheduled_.pop();
  }
  for (auto& s : keep) scheduled_.push(std::move(s));
}

void Engine::EndSceneBuild() {
  // Builds nest: an Instantiate inside a scene build lowers the count from 2 to 1 and returns, and
  // the outermost end wakes everything together.
  if (--building_ > 0) return;
  std::vector<Object*> roots;
  // Taken out first, because an Awake may start a build of its own and fill builtRoots_ again.
  roots.swap(builtRoots_);
  for (Object* r : roots)
    if (r->active_ && !r->destroyPending_) Refresh(*r);
}

void Engine::DontDestroyOnLoad(Object& object) {
  Object* root = &object;
  while (root->parent_) root = root->parent_;
  if (root != &object)
    Log::Warning("DontDestroyOnLoad works on root objects; marking the root '" + root->path() +
                 "'");
  // DestroyRoots reads the flag on roots alone, so marking a child would not keep it.
  root->persistent_ = true;
}

// For "/Root/Child/Leaf" the second slash is at 5, so the first name is "Root" and "Child/Leaf"
// goes to Object::Find. Root names may repeat: if one root lacks the rest of the path, the next of
// that name is tried.
Object* Engine::FindPath(const std::string& path) const {
  if (path.empty() || path[0] != '/') return nullptr;
  const std::size_t end = path.find('/', 1);
  const std::string first = path.substr(1, end == std::string::npos ? std::string::npos : end - 1);
  for (Object* r : roots_) {
    if (r->name_ != first || r->destroyPending_) continue;
    if (end == std::string::npos) return r;
    if (Object* found = r->Find(path.substr(end + 1))) return found;
  }
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Instantiate: copy the subtree through the registered fields, then point references that lead
// into the original subtree at the copies.

namespace {

void RemapField(void* field, const FieldType& type,
                const std::unordered_map<const Entity*, Entity*>& map) {
  if (type.kind == FieldKind::ObjectRef || type.kind == FieldKind::ComponentRef) {
    // A reference that leads outside the copied subtree is not in the map and keeps its target.
    auto it = map.find(type.getRef(field));
    if (it != map.end()) type.setRef(field, it->second);
  } else if (type.kind == FieldKind::Array && (type.element->kind == FieldKind::ObjectRef ||
                                               type.element->kind == FieldKind::ComponentRef)) {
    for (std::size_t i = 0, n = type.size(field); i < n; ++i)
      RemapField(type.at(field, i), *type.element, map);
  }
}

}  // namespace

Object& Engine::Instantiate(const Object& original, const glm::vec3& position,
                            const glm::quat& rotation) {
  std::unordered_map<const Entity*, Entity*> map;
  std::vector<std::pair<const Component*, Component*>> pairs;
  // Holds back Awake until fields, references and the root's pose are all in place.
  BeginSceneBuild();
  std::function<Object&(const Object&, Object*)> clone = [&](const Object& src,
                                                             Object* parent) -> Object& {
    // The top object alone gets the suffix; children keep their names, so paths below the copy
    // still match.
    Object& dst = CreateObject(parent ? src.name_ : src.name_ + "(Clone)", parent);
    dst.tag_ = src.tag_;
    dst.active_ = src.active_;
    dst.transform_.localPosition = src.transform_.localPosition;
    dst.transform_.localRotation = src.transform_.localRotation;
    dst.transform_.localScale = src.transform_.localScale;
    map[&src] = &dst;
    for (auto& c : src.components_) {
      const TypeDesc* desc = ComponentClass::Desc(*c);
      if (!desc) {
        Log::Warning("Instantiate: component " + c->typeName() + " of '" + src.path() +
                     "' is not registered and is not copied");
        continue;
      }
      Component& copy = dst.Attach(TypeRegistry::Create(*desc));
      // References are copied as they are and for now still lead into the original.
      for (auto& f : desc->fields)
        f.type->copy(f.address(copy), f.address(const_cast<Component&>(*c)));
      // Written directly: the copy is not awake yet, so no callback is due, and EndSceneBuild
      // reads the flag.
      if (auto* sb = ComponentAs<Behaviour>(c.get()))
        static_cast<Behaviour&>(copy).enabled_ = sb->enabled_;
      map[c.get()] = &copy;
      pairs.push_back({c.get(), &copy});
    }
    for (Object* child : src.children_) clone(*child, &dst);
    return dst;
  };
  Object& root = clone(original, nullptr);
  // A second pass, since a field may refer to an object that was cloned after its own component.
  for (auto& [src, dst] : pairs) {
    const TypeDesc* desc = ComponentClass::Desc(*dst);
    for (auto& f : desc->fields) RemapField(f.address(*dst), *f.type, map);
  }
  // The copy has no parent, so its local pose is its world pose.
  root.transform_.localPosition = position;
  root.transform_.localRotation = rotation;
  EndSceneBuild();
  return root;
}

// ---------------------------------------------------------------------------------------------
// Scenes.

void Engine::SetSceneFactory(std::unique_ptr<SceneFactory> factory) {
  factory_ = std::move(factory);
}

// An empty name stands for no factory or an index out of range; RequestLoad reports it as an
// error.
std::string Engine::SceneName(int buildIndex) const {
  if (!factory_) return {};
  auto order = factory_->BuildOrder();
  if (buildIndex < 0 || buildIndex >= static_cast<int>(order.size())) return {};
  return order[static_cast<std::size_t>(buildIndex)];
}

int Engine::BuildIndexOf(const std::string& name) const {
  if (!factory_) return -1;
  auto order = factory_->BuildOrder();
  auto it = std::find(order.begin(), order.end(), name);
  return it == order.end() ? -1 : static_cast<int>(it - order.begin());
}

void Engine::LoadSceneNow(const std::string& name) {
  if (!factory_) throw SceneLoadError("no scene loader is set up");
  // Parsed before anything is touched: if this throws, the current scene and a pending load both
  // remain.
  auto parsed = factory_->Parse(name);
  pending_.reset();
  SwitchScene(*parsed);
}

void Engine::RequestLoad(const std::string& name) {
  // Replaces an earlier request, so the last one made before the end of the frame wins.
  pending_ = std::make_unique<PendingLoad>();
  pending_->name = name;
}

void Engine::RequestLoad(int buildIndex) {
  const std::string name = SceneName(buildIndex);
  if (name.empty()) {
    Log::Error("error: there is no scene with build index " + std::to_string(buildIndex));
    return;
  }
  RequestLoad(name);
}

std::shared_ptr<AsyncLoad> Engine::RequestLoadAsync(const std::string& name) {
  auto async = std::make_shared<AsyncLoad>();
  auto p = std::make_unique<PendingLoad>();
  p->name = name;
  p->async = async;
  // The PendingLoad lives on the heap, so this pointer stays valid when its unique_ptr is moved.
  // Its worker is its last member and is destroyed first, which joins the thread before the fields
  // it writes go.
  PendingLoad* raw = p.get();
  SceneFactory* factory = factory_.get();
  auto parse = [raw, factory, name] {
    // An exception leaving a thread's function would end the program, so its text is stored for
    // EndOfFrame to log.
    try {
      if (!factory) throw SceneLoadError("no scene loader is set up");
      raw->parsed = factory->Parse(name);
    } catch (const std::exception& e) {
      raw->error = e.what();
    }
    // Must be the last write: after it the main thread may read parsed and error.
    raw->async->parsed_.store(true, std::memory_order_release);
  };
  // Drops a previous load, waiting for its worker, before the new one starts.
  pending_ = std::move(p);
  if (inlineAsync_) {
    parse();
  } else {
    raw->worker = std::make_unique<std::jthread>(parse);
  }
  return async;
}

void Engine::WaitForParsing() {
  // A joined thread is no longer joinable, so a second call returns at once.
  if (pending_ && pending_->worker && pending_->worker->joinable()) pending_->worker->join();
}

void Engine::SwitchScene(const ParsedScene& parsed) {
  for (System* s : systems_) s->SceneUnloading();
  DestroyRoots(/*keepPersistent=*/true);
  CompactBehaviours();
  // Set before the build, so that Awake callbacks already see the new scene as the active one.
  scene_ = {parsed.name, BuildIndexOf(parsed.name)};
  BeginSceneBuild();
  try {
    factory_->Build(parsed, *this);
  } catch (const std::exception& e) {
    // After a failure the objects built so far stay, and EndSceneBuild still runs to balance the
    // count and wake them.
    Log::Error(std::string("error: building scene ") + parsed.name + ": " + e.what());
  }
  EndSceneBuild();
  for (System* s : systems_) s->SceneLoaded();
}

System& Engine::OwnSystem(std::unique_ptr<System> system, unsigned steps) {
  System& s = *system;
  ownedSystems_.push_back(std::move(system));
  systems_.push_back(&s);
  // Bit k selects stepSystems_[k]: steps of 9 (1 + 8) means BeginFrame and Render.
  for (int k = 0; k < 4; ++k)
    if (steps & (1u << k)) stepSystems_[k].push_back(&s);
  // GetSystem also remembers that a type was not found, and the new system may be the answer.
  systemLookups_.clear();
  return s;
}

namespace {

struct SystemFactory {
  SystemOrder order;
  SystemRegistry::Factory make;
  unsigned steps;
};

std::vector<SystemFactory>& systemFactories() {
  // Made at the first call, so registrations from static initialisers in other source files work
  // whatever order those run in.
  static std::vector<SystemFactory> f;
  return f;
}

}  // namespace

bool SystemRegistry::Register(SystemOrder order, Factory factory, unsigned steps) {
  // Each place belongs to one system, which leaves no ties when InstallAll sorts.
  for (const SystemFactory& f : systemFactories())
    if (f.order == order)
      throw std::logic_error("two systems registered at one place of the order");
  systemFactories().push_back({order, std::move(factory), steps});
  return true;
}

void SystemRegistry::InstallAll(Engine& engine) {
  // Sorts a copy, leaving the registrations as they are for another engine. Installing in this
  // order gives the order of the systems within each frame step.
  auto f = systemFactories();
  std::sort(f.begin(), f.end(),
            [](const SystemFactory& a, const SystemFactory& b) { return a.order < b.order; });
  for (auto& entry : f) engine.OwnSystem(entry.make(engine), entry.steps);
}

// ---------------------------------------------------------------------------------------------

float AsyncLoad::progress() const {
  // Goes from 0 to 0.9 when the file is parsed and to 1 after the switch; a failed load also reads
  // 1.
  if (done_) return 1.0f;
  return parsed_.load(std::memory_order_acquire) ? 0.9f : 0.0f;
}

// The scene changes at the end of the frame, so the caller's objects remain usable until then.
void SceneManager::LoadScene(const std::string& name) {
  Engine::Current().RequestLoad(name);
}
void SceneManager::LoadScene(int buildIndex) {
  Engine::Current().RequestLoad(buildIndex);
}
std::shared_ptr<AsyncLoad> SceneManager::LoadSceneAsync(const std::string& name) {
  return Engine::Current().RequestLoadAsync(name);
}
Scene SceneManager::GetActiveScene() {
  return Engine::Current().activeScene();
}

}  // namespace engine
