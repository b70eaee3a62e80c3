#include <windows.h>

#include <wbemidl.h>

#include <memory>

#include "media/base/win/wide.h"
#include "media/input/win/pads.h"
#include "media/input/xinput_identity.h"

namespace varur {
namespace {

constexpr long kTimeoutMilliseconds = 10000;

auto MakeBstr(const wchar_t* text) {
  return std::unique_ptr<OLECHAR, decltype(&SysFreeString)>(SysAllocString(text), SysFreeString);
}

ComPtr<IEnumWbemClassObject> EnumeratePlugAndPlayDevices() {
  ComPtr<IWbemLocator> locator;
  ComPtr<IWbemServices> services;
  if (FAILED(CoCreateInstance(CLSID_WbemLocator, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&locator))) ||
      FAILED(locator->ConnectServer(MakeBstr(L"\\\\.\\root\\cimv2").get(), nullptr, nullptr, nullptr, 0, nullptr,
                                    nullptr, &services)))
    return nullptr;

  CoSetProxyBlanket(services.Get(), RPC_C_AUTHN_WINNT, RPC_C_AUTHZ_NONE, nullptr, RPC_C_AUTHN_LEVEL_CALL,
                    RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE);
  ComPtr<IEnumWbemClassObject> devices;
  services->CreateInstanceEnum(MakeBstr(L"Win32_PNPEntity").get(), 0, nullptr, &devices);
  return devices;
}

std::u16string DeviceIdOf(IWbemClassObject& device) {
  VARIANT value;
  if (FAILED(device.Get(L"DeviceID", 0, &value, nullptr, nullptr))) return {};
  std::u16string id = value.vt == VT_BSTR && value.bstrVal ? FromWide(value.bstrVal) : u"";
  VariantClear(&value);
  return id;
}

}  // namespace

std::vector<std::uint32_t> ListXInputProductsThroughWmi() {
  std::vector<std::uint32_t> products;
  const ComPtr<IEnumWbemClassObject> devices = EnumeratePlugAndPlayDevices();
  while (devices) {
    ComPtr<IWbemClassObject> device;
    ULONG count = 0;
    if (FAILED(devices->Next(kTimeoutMilliseconds, 1, &device, &count)) || count == 0) break;
    if (const auto product = XInputProductOf(DeviceIdOf(*device.Get()))) products.push_back(*product);
  }
  return products;
}

}  // namespace varur
