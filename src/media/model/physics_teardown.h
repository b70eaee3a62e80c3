// Takes down a Model's physics: the objects of its bodies and joints, then its world with all that lives in it.
#pragma once

#include "media/model/model_records.h"

namespace varur {

// Always 0.
int ReleaseModelPhysics(ModelRecord& model);
// -1 when there is no world. Everything is deleted and the pointers cleared.
int TeardownModelPhysicsWorld(ModelPhysicsWorld& physics);

}  // namespace varur
