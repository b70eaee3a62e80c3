#include "runtime/data/move_route.h"

#include <algorithm>

namespace kest {

void Visit(FieldBuffer& buffer, MoveRoute& route) {
  buffer(route.type, route.speed, route.frequency, route.animationSpeed, route.options, route.flags);
  buffer.Require(route.type <= MoveType::kTowardPlayer);
  buffer.Require(std::max({route.speed, route.frequency, route.animationSpeed}) <= kFastestLevel);
  buffer.List(route.commands, [&](MoveCommand& command) {
    buffer(command.code, command.a, command.b, command.text);
    buffer.Require(command.code < MoveCode::kCount);
  });
}

}  // namespace kest
