/*
 * Walks the DXGI adapters and their outputs into plain records, then picks an adapter by comparing
 * those records with the client area. The records are made on the first listing and shared by
 * later ones. An index means the same adapter in the list, in OpenAdapter and in ChooseAdapter, so
 * the order of enumeration must stay the same in all three.
 */
#include "media/d3d11/adapters.h"

#include <dxgi1_6.h>

#include <algorithm>
#include <cstdint>

#include "media/base/log.h"
#include "media/base/win/wide.h"
#include "media/window/win/hwnd.h"

namespace varur::d3d11 {
namespace {

constexpr int kMaxAdapters = 16;
constexpr UINT kMaxOutputs = 32;

AdapterRecord Describe(IDXGIAdapter& adapter, int index) {
  DXGI_ADAPTER_DESC desc{};
  adapter.GetDesc(&desc);
  AdapterRecord record{FromWide(desc.Description)};
  // The shift by 20 turns bytes into megabytes: 8589934592 becomes 8192.
  AddLogFormatU16(u"\tAdapter No.%d Desc:%s  VRAM:%dMB", index, record.description, desc.DedicatedVideoMemory >> 20);

  for (UINT number = 0; number < kMaxOutputs; ++number) {
    ComPtr<IDXGIOutput> output;
    if (adapter.EnumOutputs(number, &output) != S_OK) break;
    DXGI_OUTPUT_DESC outputDesc{};
    output->GetDesc(&outputDesc);
    const Rect area = FromWindows(outputDesc.DesktopCoordinates);
    AddLogFormatU16(u"\t\tOutput Device No.%d Name:%s ( %d, %d )-( %d, %d )", number, FromWide(outputDesc.DeviceName),
                    area.left, area.top, area.right, area.bottom);
    record.outputs.push_back({area, outputDesc.AttachedToDesktop != FALSE});
  }
  return record;
}

std::int64_t OverlapWithLastOutput(const AdapterRecord& adapter, const Rect& client) {
  Rect overlap;
  for (const AdapterRecord::Output& output : adapter.outputs) {
    // Each attached output overwrites the overlap, so the last one decides, even if an earlier one
    // shows more of the client area.
    if (output.attached) overlap = Intersect(output.area, client);
  }
  // Widened before the multiplication, so that the area is not computed in int.
  return overlap.Empty() ? 0 : std::int64_t{overlap.Width()} * overlap.Height();
}

}  // namespace

ComPtr<IDXGIAdapter> OpenAdapter(IDXGIFactory& factory, int index) {
  ComPtr<IDXGIAdapter> adapter;
  if (ComPtr<IDXGIFactory6> ranking; SUCCEEDED(factory.QueryInterface(IID_PPV_ARGS(&ranking)))) {
    ranking->EnumAdapterByGpuPreference(index, DXGI_GPU_PREFERENCE_HIGH_PERFORMANCE, IID_PPV_ARGS(&adapter));
  } else {
    factory.EnumAdapters(index, &adapter);
  }
  return adapter;
}

std::span<const AdapterRecord> ListAdaptersAndOutputs(IDXGIFactory& factory) {
  // The initializer runs once, so a later call gets the first list whatever factory it passes. The
  // returned span stays valid because the vector is static.
  static const std::vector<AdapterRecord> adapters = [&] {
    AddLogTextU16(u"IDXGIAdapter を列挙\n");
    std::vector<AdapterRecord> records;
    for (int index = 0; index < kMaxAdapters; ++index) {
      const ComPtr<IDXGIAdapter> adapter = OpenAdapter(factory, index);
      if (!adapter) break;
      records.push_back(Describe(*adapter.Get(), index));
    }
    return records;
  }();
  return adapters;
}

int ChooseAdapter(std::span<const AdapterRecord> adapters, int current, const Rect& client) {
  const auto showsAll = [&](const AdapterRecord& adapter) {
    return std::ranges::any_of(adapter.outputs, [&](const auto& output) { return output.area.Contains(client); });
  };
  const auto overlap = [&](const AdapterRecord& adapter) { return OverlapWithLastOutput(adapter, client); };
  // An index past the end is returned before it is used. This also covers an empty list, for which
  // max_element below would give an iterator that must not be dereferenced.
  if (current >= std::ssize(adapters) || showsAll(adapters[current])) return current;

  auto best = std::ranges::find_if(adapters, showsAll);
  if (best == adapters.end()) {
    // Reached when the client area lies across outputs or off them. Of equal overlaps the first
    // adapter wins.
    best = std::ranges::max_element(adapters, {}, overlap);
    if (overlap(*best) == 0) return current;
  }
  return static_cast<int>(best - adapters.begin());
}

}  // namespace varur::d3d11
