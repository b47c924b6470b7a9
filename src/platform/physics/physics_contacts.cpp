// Contact and trigger callbacks: which pairs touch after a step, and the
// Enter/Stay/Exit calls that follow from the change.
#include <map>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/physics_internal.h"

namespace vantrel {

namespace {

// Contacts closer than this count as touching (the contact offset of the
// engine the game was written for). Trigger overlaps need real overlap.
constexpr float kTouchSlop = 0.01f;

PhysicsBody* BodyOf(const btCollisionObject* o) {
  return o ? static_cast<PhysicsBody*>(o->getUserPointer()) : nullptr;
}

// Works on a snapshot, because a callback may add, remove or destroy components while the loop
// runs. Life token and enabled state are checked again just before each call, so a component
// destroyed or disabled by an earlier one is skipped, and one added meanwhile is not called.
void SendToObject(GameObject* go, const std::function<void(Component&)>& call) {
  if (!go || go->destroyed() || !go->activeInHierarchy()) return;
  std::vector<std::pair<Component*, std::weak_ptr<const void>>> targets;
  for (const auto& c : go->components()) targets.emplace_back(c.get(), c->lifeToken());
  for (auto& [c, token] : targets) {
    if (token.expired() || !c->isActiveAndEnabled()) continue;
    CallGuarded("contact callback", [&call, target = c] { call(*target); });
  }
}

// Dynamic bodies report their velocity from before the step, since the solver has already changed
// the live one. An attached collider takes its owner's velocity, and a static one leaves the field
// at its default.
void FillSide(TouchSide& side, const PhysicsBody& body, Collider* collider) {
  side.owner = body.ownerId;
  side.collider = collider;
  side.rigidbody = body.rigidbody;
  side.hasRigidbody = body.rigidbody != nullptr;
  if (body.kind == PhysicsBody::Kind::kRigid) {
    side.velocity = body.builtDynamic ? FromBt(body.preStepVelocity)
                                      : FromBt(body.rigid()->getLinearVelocity());
  } else if (body.owner) {
    side.velocity = body.owner->builtDynamic ? FromBt(body.owner->preStepVelocity)
                                             : FromBt(body.owner->rigid()->getLinearVelocity());
  }
}

// The object a side's collision callbacks go to: its body's, or the static
// collider's own. Null when that side is gone.
GameObject* OwnerObject(const TouchSide& side) {
  // hasRigidbody tells a side that had no body from one whose body is gone; the latter must give
  // null and not fall back to the collider.
  if (side.hasRigidbody) {
    Rigidbody* rb = side.rigidbody.get();
    return rb ? &rb->gameObject() : nullptr;
  }
  Collider* c = side.collider.get();
  return c ? &c->gameObject() : nullptr;
}

}  // namespace

// Collects the pairs touching now from Bullet's manifolds, compares them with `touching` from the
// last dispatch to choose Enter, Stay or Exit, stores the new set, and only then runs callbacks.
void PhysicsImpl::DispatchContacts() {
  std::map<TouchKey, TouchState> current;
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const PhysicsBody* b0 = BodyOf(m->getBody0());
    const PhysicsBody* b1 = BodyOf(m->getBody1());
    const int points = m->getNumContacts();
    if (!b0 || !b1 || points == 0) continue;
    if (b0->trigger || b1->trigger) {
      for (int j = 0; j < points; ++j) {
        const btManifoldPoint& pt = m->getContactPoint(j);
        if (pt.getDistance() > 0) continue;
        Collider* c0 = ResolveCollider(*b0, pt.m_index0);
        Collider* c1 = ResolveCollider(*b1, pt.m_index1);
        if (!c0 || !c1) continue;
        // The smaller id comes first, so a pair keeps its key whichever way round Bullet lists it.
        // Ids 7 and 3 give the key (3, 7), with body 0's data in side 1.
        const bool flip = c0->instanceId() > c1->instanceId();
        TouchKey key{flip ? c1->instanceId() : c0->instanceId(),
                     flip ? c0->instanceId() : c1->instanceId(), true};
        if (current.count(key)) continue;
        TouchState& s = current[key];
        FillSide(s.side[flip ? 1 : 0], *b0, c0);
        FillSide(s.side[flip ? 0 : 1], *b1, c1);
      }
      continue;
    }
    // A collision needs a dynamic body on at least one side, directly or as the owner of an
    // attached collider; static and kinematic pairs end here.
    if (!b0->dynamic() && !b1->dynamic() && !(b0->owner && b0->owner->builtDynamic) &&
        !(b1->owner && b1->owner->builtDynamic))
      continue;
    // A body and the colliders attached to it share an owner id and must not collide with
    // themselves.
    if (b0->ownerId == b1->ownerId) continue;
    const bool flip = b0->ownerId > b1->ownerId;
    const TouchKey key{flip ? b1->ownerId : b0->ownerId, flip ? b0->ownerId : b1->ownerId, false};
    // Stays null until a point is close enough, so a pair with distant points alone makes no
    // entry.
    TouchState* s = nullptr;
    for (int j = 0; j < points; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      if (pt.getDistance() > kTouchSlop) continue;
      Collider* c0 = ResolveCollider(*b0, pt.m_index0);
      Collider* c1 = ResolveCollider(*b1, pt.m_index1);
      if (!c0 || !c1) continue;
      if (!s) {
        s = &current[key];
        // Several manifolds can belong to one owner pair; the first touching point fills the sides
        // and later ones just add contacts.
        if (!s->side[0].collider) {
          FillSide(s->side[flip ? 1 : 0], *b0, c0);
          FillSide(s->side[flip ? 0 : 1], *b1, c1);
        }
      }
      // Bullet's normal points from body 1 towards body 0.
      const Vector3 n = FromBt(pt.m_normalWorldOnB);
      ContactPoint cp;
      cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
      // After the flip the normal points towards side 0 in both cases, so the impulse summed below
      // is the push on side 0.
      cp.normal = flip ? -n : n;
      cp.thisCollider = flip ? c1 : c0;
      cp.otherCollider = flip ? c0 : c1;
      cp.separation = pt.getDistance();
      s->contacts.push_back(cp);
      s->impulse += cp.normal * pt.getAppliedImpulse();
    }
  }

  enum Phase { kEnter, kStay, kExit };
  struct Event {
    Phase phase;
    bool trigger;
    TouchState state;
  };
  std::vector<Event> events;
  events.reserve(current.size() + touching.size());
  for (const auto& [key, state] : current)
    events.push_back({touching.count(key) ? kStay : kEnter, key.trigger, state});
  for (const auto& [key, state] : touching) {
    if (current.count(key)) continue;
    // A body that re-entered the world (rebuilt) while resting exactly
    // against another may find that contact again only a step later:
    // Bullet's new compound pairing needs the boxes to overlap. The pair
    // keeps touching for that one step rather than exit and enter again.
    const bool rebuilt = readded.count(state.side[0].owner) || readded.count(state.side[1].owner);
    // A rebuilt pair missing now gets a Stay and the graced mark; if it is still missing at the
    // next dispatch, the mark lets the Exit through.
    if (rebuilt && !state.graced) {
      TouchState kept = state;
      kept.graced = true;
      kept.contacts.clear();  // last step's points may name colliders gone since
      kept.impulse = Vector3::zero();
      events.push_back({kStay, key.trigger, kept});
      current.emplace(key, std::move(kept));
      continue;
    }
    Event e{kExit, key.trigger, state};
    e.state.contacts.clear();
    e.state.impulse = Vector3::zero();
    events.push_back(std::move(e));
  }
  // Replaced before any callback runs. The events hold their own copies, so callbacks that destroy
  // or disable objects cannot upset the loop below.
  touching = std::move(current);
  readded.clear();

  for (const Event& e : events) {
    // Both sides get the event from their own point of view. References are read again each time,
    // since an earlier callback may have destroyed either object.
    for (int s = 0; s < 2; ++s) {
      const TouchSide& me = e.state.side[s];
      const TouchSide& other = e.state.side[1 - s];
      if (e.trigger) {
        Collider* mine = me.collider.get();
        Collider* theirs = other.collider.get();
        if (!mine || !theirs) continue;
        if (me.hasRigidbody && !me.rigidbody) continue;
        auto call = [&](Component& c) {
          if (e.phase == kEnter)
            c.OnTriggerEnter(*theirs);
          else if (e.phase == kStay)
            c.OnTriggerStay(*theirs);
          else
            c.OnTriggerExit(*theirs);
        };
        SendToObject(&mine->gameObject(), call);
        // Read after the first send, which may have destroyed the body. Its object is told as well
        // when the collider sits on a different one.
        Rigidbody* rb = me.rigidbody.get();
        if (rb && &rb->gameObject() != &mine->gameObject()) SendToObject(&rb->gameObject(), call);
        continue;
      }
      GameObject* target = OwnerObject(me);
      GameObject* otherObject = OwnerObject(other);
      if (!target || !otherObject || !other.collider) continue;
      Collision collision;
      collision.gameObject = otherObject;
      collision.collider = other.collider.get();
      collision.rigidbody = other.rigidbody.get();
      collision.transform = &otherObject->transform();
      // With me moving at (3, 0, 0) towards a resting object this is (-3, 0, 0).
      collision.relativeVelocity = other.velocity - me.velocity;
      collision.impulse = s == 0 ? e.state.impulse : -e.state.impulse;
      collision.contacts = e.state.contacts;
      // Contacts are stored from side 0's view, so side 1 gets a copy with normals reversed and
      // colliders swapped.
      if (s == 1)
        for (ContactPoint& cp : collision.contacts) {
          cp.normal = -cp.normal;
          std::swap(cp.thisCollider, cp.otherCollider);
        }
      SendToObject(target, [&](Component& c) {
        if (e.phase == kEnter)
          c.OnCollisionEnter(collision);
        else if (e.phase == kStay)
          c.OnCollisionStay(collision);
        else
          c.OnCollisionExit(collision);
      });
    }
  }
}

}  // namespace vantrel
