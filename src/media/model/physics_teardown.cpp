/*
 * Deletes a Model's Bullet objects in an order in which nothing is used after it is gone. The
 * Model's records first drop their pointers to what the world will delete, then the world is
 * emptied and deleted, and last the parts it was built on.
 */
#include "media/model/physics_teardown.h"

#include <btBulletDynamicsCommon.h>

namespace varur {
namespace {

template <typename T>
void DeleteAndClear(T*& object) {
  delete object;
  object = nullptr;
}

}  // namespace

int ReleaseModelPhysics(ModelRecord& model) {
  for (ModelRigidBody& body : model.rigidBodies) {
    if (body.keep) continue;
    DeleteAndClear(body.shape);
    body.body = nullptr;
    body.motionState = nullptr;
  }
  for (ModelJoint& joint : model.joints) {
    if (!joint.keep) joint.constraint = nullptr;  // the world owns it
  }
  // The result is ignored, as a Model without a world is a normal case.
  TeardownModelPhysicsWorld(model.physics);
  return 0;
}

int TeardownModelPhysicsWorld(ModelPhysicsWorld& physics) {
  btDynamicsWorld* const world = physics.world;
  if (!world) return -1;

  // Constraints refer to the bodies they join, so they go before them. Both loops run from the
  // end, so a removal does not disturb the indices still to come.
  for (int i = world->getNumConstraints() - 1; i >= 0; --i) {
    btTypedConstraint* const constraint = world->getConstraint(i);
    world->removeConstraint(constraint);
    delete constraint;
  }
  btCollisionObjectArray& objects = world->getCollisionObjectArray();
  for (int i = objects.size() - 1; i >= 0; --i) {
    btCollisionObject* const object = objects[i];
    // Bullet bodies do not own their motion states. The upcast gives null for an object that is
    // not a rigid body.
    if (btRigidBody* const body = btRigidBody::upcast(object); body && body->getMotionState())
      delete body->getMotionState();
    world->removeCollisionObject(object);
    delete object;
  }

  DeleteAndClear(physics.pairCallback);
  // The world's destructor still uses the broadphase and the dispatcher, so these are deleted
  // after it.
  DeleteAndClear(physics.world);
  DeleteAndClear(physics.solver);
  DeleteAndClear(physics.broadphase);
  DeleteAndClear(physics.dispatcher);
  DeleteAndClear(physics.configuration);
  return 0;
}

}  // namespace varur
