// A device that keeps what the model code hands it, and small models built by hand.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "media/base/async_load.h"
#include "media/model/model_device.h"
#include "media/model/model_records.h"
#include "media/model/model_system.h"
#include "support/drawing/drawing.h"

namespace test {

struct RecordingDevice : varur::ModelDevice {
  struct Buffer : varur::DeviceObject {
    Buffer(RecordingDevice& device, std::span<const std::byte> data) : owner(device), bytes(data.begin(), data.end()) {
      ++owner.liveBuffers;
    }
    ~Buffer() override { --owner.liveBuffers; }
    RecordingDevice& owner;
    std::vector<std::byte> bytes;
  };

  varur::ModelLayout Layout() const override { return layout; }
  bool TakesModelBuffers() const override { return true; }
  bool TakesDeclaredKinds() const override { return declaredKinds; }
  std::unique_ptr<varur::DeviceObject> CreateBuffer(BufferUse, std::span<const std::byte> bytes,
                                                    std::uint32_t) override {
    ++attempts;
    if (bytes.empty() || failCreation) return nullptr;
    ++created;
    if (!varur::IsOnMainThread()) ++createdOffMainThread;
    return std::make_unique<Buffer>(*this, bytes);
  }
  bool UpdateBuffer(varur::DeviceObject& buffer, std::span<const std::byte> bytes) override {
    static_cast<Buffer&>(buffer).bytes.assign(bytes.begin(), bytes.end());
    ++updates;
    return true;
  }
  void SetupDrawState(const varur::ModelRecord&) override { ++setups; }
  void DrawMesh(varur::ModelRecord&, int mesh, int list) override {
    drawn.push_back(mesh);
    EXPECT_EQ(list, -1);
  }
  void EndDraw() override { ++ends; }

  varur::ModelLayout layout = varur::ModelLayout::kDirect3D11;
  bool declaredKinds = true;
  bool failCreation = false;
  int liveBuffers = 0;
  int attempts = 0;
  int created = 0;
  int createdOffMainThread = 0;
  int updates = 0;
  int setups = 0;
  int ends = 0;
  std::vector<int> drawn;
};

template <typename T>
T ReadAt(std::span<const std::byte> bytes, std::size_t offset) {
  T value;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

// Software graphics with the model system started on a recording device.
class RunningModels {
 public:
  RunningModels() {
    varur::SetModelDevice(&device);
    varur::InitModelHandleTypes();
  }
  ~RunningModels() {
    varur::TerminateModelSystem();
    varur::SetModelDevice(nullptr);
  }

  RunningGraphics graphics{varur::GraphicsApi::kSoftware, {320, 96}};
  RecordingDevice device;
};

// One frame per entry of `parents` (-1 for a root), each with `meshesPerFrame` meshes of one triangle list of
// `vertices` rigid vertices, three indices per triangle.
int MakeBase(const std::vector<int>& parents, int meshesPerFrame = 1, int vertices = 3);

// A Model with every per-instance array sized from the base, and the frame tree linked as in `parents`.
varur::ModelRecord& MakeModel(int base, const std::vector<int>& parents);

}  // namespace test
