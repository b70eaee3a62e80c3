/*
 * Feeds the input interfaces from the shared FakeDevices. Every read fetches the state of that
 * moment, so what a test changes shows up at the next refresh. FindPads makes one NativePad per
 * entry, and each pad keeps just its index.
 */
#include "support/native/input/fake_devices.h"

test::FakeDevices& test::Devices() {
  static FakeDevices devices;
  return devices;
}

namespace varur {
namespace {

class NativePad final : public PadDevice {
 public:
  explicit NativePad(std::size_t index) : index_(index) {}

  void Refresh(PadReading& reading, DeadZone deadZone) override {
    const test::FakePad pad = State();
    // The raw state of an XInput pad is derived from its XInput state with the dead zone applied;
    // a plain pad passes on its raw state and ignores the dead zone.
    reading = pad.xinput ? PadReading{RawStateOf(*pad.xinput, deadZone), *pad.xinput} : PadReading{pad.raw};
  }

  bool IsXInput() const override { return State().xinput.has_value(); }

 private:
  test::FakePad State() const {
    // A pad whose entry is gone reads as a default one.
    return index_ < test::Devices().pads.size() ? test::Devices().pads[index_] : test::FakePad{};
  }

  std::size_t index_;
};

class NativeDevices final : public InputDevices {
  void RefreshKeys(KeyStates& keys) override { keys = test::Devices().keys; }
  MouseReading ReadMouse() override { return {test::Devices().mouseButtons}; }

  std::optional<std::vector<std::unique_ptr<PadDevice>>> FindPads() override {
    std::vector<std::unique_ptr<PadDevice>> pads;
    while (pads.size() < test::Devices().pads.size()) pads.push_back(std::make_unique<NativePad>(pads.size()));
    return pads;
  }
};

}  // namespace

std::unique_ptr<InputDevices> OpenInputDevices(bool) { return std::make_unique<NativeDevices>(); }

}  // namespace varur
