/*
 * Runs the calculations, conditions and jumps of an event directly on the stored variables. The
 * constructor translates the commands into steps, one for each line, so a line number is also the
 * index of its step. A command that cannot be translated becomes an empty step. Run goes from step
 * to step until it meets an empty one, a variable without room in the store, or the end of its
 * budget; it then gives back the line it stands on, with that step not begun, so that the caller
 * can take over there.
 */
#include "runtime/interpreter/fast_code.h"

#include <array>
#include <span>
#include <utility>

#include "runtime/interpreter/arithmetic.h"
#include "runtime/interpreter/program.h"

namespace kest {

// The variables that have room in the store. Those exist, so they need none of the checks of a first use.
class FastCode::Banks {
 public:
  // The views point into the store and are made anew for each Run. Nothing done through them adds
  // variables, so they hold for that long.
  Banks(VariableStore& store, const VariableScope& scope, std::span<const int> literals) {
    for (int set = 0; set < VariableStore::kNumberSets; ++set) writable_[set] = store.StoredNumbers(set);
    // Without such an event the bank stays an empty view, and steps that use it are not carried
    // out.
    if (scope.mapEventId >= 0 && scope.mapId >= 0) {
      writable_[kOwnMapSelves] = store.StoredMapSelves(scope.mapId, scope.mapEventId);
    }
    if (scope.commonEventId >= 0) writable_[kOwnCommonSelves] = store.StoredCommonSelves(scope.commonEventId);
    // Copied before the literals are added, so these can be read but have no writable bank.
    std::ranges::copy(writable_, readable_.begin());
    readable_[kLiterals] = literals;
  }

  // One comparison covers several cases: kNoBank and banks without an owner have size 0, and a
  // negative index has become a huge unsigned one. Read relies on this test having passed.
  bool CanRead(Operand operand) const { return operand.index < readable_[operand.bank].size(); }
  int Read(Operand operand) const { return readable_[operand.bank][operand.index]; }

  template <Operator kOperation>
  bool TryCalculate(const Step& step) const {
    const std::span<int> bank = writable_[step.target.bank];
    // All three operands are checked before anything is written, so false means that nothing has
    // changed and the command can still be run another way.
    if (step.target.index >= bank.size() || !CanRead(step.left) || !CanRead(step.right)) return false;
    bank[step.target.index] = Calculate(Read(step.left), kOperation, Read(step.right));
    return true;
  }

 private:
  std::array<std::span<int>, kNoBank + 1> writable_;
  std::array<std::span<const int>, kNoBank + 1> readable_;
};

FastCode::FastCode(const std::vector<EventCommand>& commands, const Program& program) {
  for (int line = 0; std::cmp_less(line, commands.size()); ++line) {
    steps_.push_back(Translate(commands[line], line, program));
  }
  // An empty step behind the last command. Going on from the last line, or jumping past it, lands
  // here and stops instead of leaving the vector.
  steps_.emplace_back();
}

FastCode::Step FastCode::Translate(const EventCommand& command, int line, const Program& program) {
  const Instruction& instruction = program.instructions[line];
  const std::vector<int>& n = command.numbers;
  if (!instruction.form) return {};
  switch (instruction.form->code) {
    case CommandCode::kVariable:
      // Checked here because the cast below would accept any number.
      if (n[3] < 0 || n[3] > std::to_underlying(Operator::kRemainder)) return {};
      // Relies on the arithmetic kinds standing in the same order as the operators: 0 gives kAdd,
      // and each higher number the kind that many places further on. A new operator needs its kind
      // at the matching place.
      return {.kind = static_cast<Kind>(std::to_underlying(Kind::kAdd) + n[3]),
              .target = Variable(n[1]),
              .left = Value(n[2]),
              .right = Value(n[4])};
    case CommandCode::kCondition:
      if (n[2] < 0 || n[2] >= std::to_underlying(Comparison::kCount)) return {};
      // A true comparison goes on with the next line, a false one with jumpTo.
      return {.kind = Kind::kTest,
              .comparison = static_cast<Comparison>(n[2]),
              .jumpTo = instruction.skipTo,
              .left = Value(n[1]),
              .right = Value(n[3])};
    case CommandCode::kElse: return {.kind = Kind::kJump, .jumpTo = instruction.skipTo};
    // A label does nothing itself, so it is a jump to the following line.
    case CommandCode::kLabel: return {.kind = Kind::kJump, .jumpTo = line + 1};
    case CommandCode::kJump: {
      // A name with an escape in it is known only when the jump runs.
      const auto label = program.labels.find(command.strings[0]);
      if (label == program.labels.end() || label->first.contains('\\')) return {};
      // Goes to the line behind the label, which saves a step.
      return {.kind = Kind::kJump, .jumpTo = label->second + 1};
    }
    default: return {};
  }
}

FastCode::Operand FastCode::Variable(VariableId id) {
  // In a scope without events, only the ids that mean "this event" come out as having no owner.
  const bool isOwn = DecodeVariableId(id, {}).kind == VariableAddress::Kind::kNoOwner;
  // Zeros stand in for the owners, so that ids of "this event" decode to their kind and index. The
  // real owner is not known until Run gets its scope, where Banks picks the matching variables.
  const VariableAddress address = DecodeVariableId(id, {.mapEventId = 0, .commonEventId = 0});
  const auto index = static_cast<std::uint32_t>(address.index);
  switch (address.kind) {
    case VariableAddress::Kind::kNumber: return {static_cast<std::uint32_t>(address.group), index};
    // Variables of an event named by its id get kNoBank, since the banks hold only those of the
    // running event. Their steps then stop Run.
    case VariableAddress::Kind::kMapSelf: return {isOwn ? kOwnMapSelves : kNoBank, index};
    case VariableAddress::Kind::kCommonSelf:
      // The text variables of a common event are left out as well, because the banks hold numbers.
      return {isOwn && !variable_id::IsCommonSelfText(address.index) ? kOwnCommonSelves : kNoBank, index};
    default: return {};
  }
}

FastCode::Operand FastCode::Value(VariableId id) {
  // Ids from kFirst upwards name variables; a smaller number is its own value. It is put into
  // literals_, so that Run reads both kinds of operand in the same way.
  if (id >= variable_id::kFirst) return Variable(id);
  literals_.push_back(id);
  return {kLiterals, static_cast<std::uint32_t>(literals_.size() - 1)};
}

// On entry line is where to begin, from 0 to the number of commands. On return it is the next line
// to run, and the result is the number of steps done, which may be 0.
int FastCode::Run(int& line, int budget, VariableStore& store, const VariableScope& scope) const {
  const Banks banks(store, scope, literals_);
  const Step* const first = steps_.data();
  const Step* step = first + line;
  const auto next = [&](bool done) { return done ? step + 1 : nullptr; };
  // Returns the step to go on with, or null after doing nothing.
  const auto tryStep = [&]() -> const Step* {
    switch (step->kind) {
      case Kind::kAdd: return next(banks.TryCalculate<Operator::kAdd>(*step));
      case Kind::kSubtract: return next(banks.TryCalculate<Operator::kSubtract>(*step));
      case Kind::kMultiply: return next(banks.TryCalculate<Operator::kMultiply>(*step));
      case Kind::kDivide: return next(banks.TryCalculate<Operator::kDivide>(*step));
      case Kind::kRemainder: return next(banks.TryCalculate<Operator::kRemainder>(*step));
      case Kind::kTest:
        if (!banks.CanRead(step->left) || !banks.CanRead(step->right)) return nullptr;
        // The targets of jumps are line numbers, so they are counted from the first step and not
        // from the current one.
        return Compare(banks.Read(step->left), step->comparison, banks.Read(step->right)) ? step + 1
                                                                                          : first + step->jumpTo;
      case Kind::kJump: return first + step->jumpTo;
      default: return nullptr;
    }
  };

  int count = 0;
  // The budget is tested before the step, so no more than that many are done and a loop of jumps
  // also comes to an end. When tryStep gives null, step still points at the one that was not done.
  for (const Step* following = nullptr; count < budget && (following = tryStep()); ++count) step = following;
  line = static_cast<int>(step - first);
  return count;
}

}  // namespace kest
