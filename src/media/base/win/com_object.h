// The counting and the look-up of interfaces for a COM object of our own.
//
//   class Listener final : public ComObject<IMMNotificationClient> { ... };
//   const ComPtr<Listener> listener = MakeComObject<Listener>();
#pragma once

#include <objbase.h>

#include <atomic>
#include <utility>

#include "media/base/win/com_ptr.h"

namespace varur {

// Fills an interface's out parameter, with a reference for the caller.
template <typename Out, typename Object>
HRESULT HandOut(Object* object, Out** out) {
  if (!out) return E_POINTER;
  *out = object;
  if (object) object->AddRef();
  return S_OK;
}

template <typename Interface>
bool HandOutIfAsked(Interface* self, REFIID id, void** object) {
  return id == __uuidof(Interface) && SUCCEEDED(HandOut(self, object));
}

// An interface has no virtual destructor, and needs none: its object deletes itself.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

template <typename Interface>
class ComObject : public Interface {
 public:
  ComObject() = default;
  ComObject(const ComObject&) = delete;
  ComObject& operator=(const ComObject&) = delete;

  STDMETHODIMP QueryInterface(REFIID id, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    return HandOutIfAsked<IUnknown>(this, id, object) || HandOutIfAsked<Interface>(this, id, object) ? S_OK
                                                                                                     : E_NOINTERFACE;
  }

  STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }

  STDMETHODIMP_(ULONG) Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  virtual ~ComObject() = default;

 private:
  std::atomic<ULONG> references_ = 1;
};

// Adds interfaces to a class that counts its references already.
template <typename Base, typename... Interfaces>
class WithInterfaces : public Base, public Interfaces... {
 public:
  using Base::Base;

  STDMETHODIMP QueryInterface(REFIID id, void** object) override {
    return (HandOutIfAsked<Interfaces>(this, id, object) || ...) ? S_OK : Base::QueryInterface(id, object);
  }
  STDMETHODIMP_(ULONG) AddRef() override { return Base::AddRef(); }
  STDMETHODIMP_(ULONG) Release() override { return Base::Release(); }
};

#pragma GCC diagnostic pop

template <typename Object, typename... Arguments>
ComPtr<Object> MakeComObject(Arguments&&... arguments) {
  ComPtr<Object> object;
  *object.GetAddressOf() = new Object(std::forward<Arguments>(arguments)...);
  return object;
}

}  // namespace varur
