/*
 * Holds the process's one profile, which has the struct's defaults until it is set.
 */
#include "runtime/support/game_profile.h"

namespace kest {
namespace {

constinit GameProfile currentProfile;

}  // namespace

const GameProfile& CurrentGameProfile() { return currentProfile; }

void SetGameProfile(const GameProfile& profile) { currentProfile = profile; }

}  // namespace kest
