// A counting loop of a small hash, as an event and in Lua, where it has the advantage of local variables.
#include <lua.hpp>
#include <memory>
#include <string>

#include "harness/compare.h"
#include "runtime/interpreter/game.h"
#include "runtime/interpreter/interpreter.h"
#include "support/event_script/event_script.h"

namespace {

using namespace kest;
using namespace test::script;

constexpr int kTurns = 100'000;
constexpr int kModulus = 999'983;

// The reference result for both sides. The largest intermediate value is 999,982 * 31 + 99,999 =
// 31,099,441, so int does not overflow.
constexpr int ExpectedHash() {
  int hash = 0;
  for (int i = 0; i < kTurns; ++i) hash = (hash * 31 + i) % kModulus;
  return hash;
}

// Checks the last result, so that a side which computes something else cannot pass as fast, and
// reports time per turn of the loop instead of per run.
void Conclude(benchmark::State& state, long long hash) {
  if (hash != ExpectedHash()) state.SkipWithError("wrong result");
  state.SetItemsProcessed(state.iterations() * kTurns);
}

void RunEvent(benchmark::State& state) {
  constexpr VariableId kHash = variable_id::Number(0), kIndex = variable_id::Number(1);
  // Built once, outside the timing. The test stands after the turn, as in Lua's repeat, and both
  // sides start from zero: the hash goes 0, 1, then 1 * 31 + 2 = 33.
  const SharedCommands loop = Script{
      Set(kHash, 0),      Set(kIndex, 0),
      Label("turn"),      Calculate(kHash, kHash, Operator::kMultiply, 31),
      Add(kHash, kIndex), Calculate(kHash, kHash, Operator::kRemainder, kModulus),
      Add(kIndex, 1),     If({kIndex, Comparison::kLess, kTurns}, Jump("turn")),
  };

  Session session;
  Game game(session, {});
  game.system.sceneState = SceneState::kRunning;
  game.world.variables.NumberSlot(0, 1) = 0;
  Interpreter interpreter(game);
  for (auto _ : state) {
    // Keeps the commands of one iteration from adding to the count of the next.
    interpreter.ResetCommandCounter();
    game.world.mainFrame.Start(loop, {});
    interpreter.RunMainFrame();
  }
  Conclude(state, game.world.variables.Number(0, 0));
}

void RunLua(benchmark::State& state) {
  // Does the same steps in the same order as the event, with the constants written into the source
  // as literals.
  const std::string source = "local hash, i = 0, 0 repeat hash = (hash * 31 + i) % " + std::to_string(kModulus) +
                             " i = i + 1 until i >= " + std::to_string(kTurns) + " return hash";
  const std::unique_ptr<lua_State, decltype(&lua_close)> lua(luaL_newstate(), lua_close);
  // Only compiles the source, and leaves the function at stack index 1.
  luaL_loadstring(lua.get(), source.c_str());
  for (auto _ : state) {
    // Drops the previous result but keeps the function below it, so the stack does not grow with
    // the iterations.
    lua_settop(lua.get(), 1);
    // The call consumes the function it is given, so it gets a copy.
    lua_pushvalue(lua.get(), 1);
    lua_call(lua.get(), 0, 1);
  }
  Conclude(state, lua_tointeger(lua.get(), -1));
}

const bench::Comparison kArithmetic("interpreter/arithmetic", RunEvent, "Lua 5.4", RunLua);

}  // namespace
