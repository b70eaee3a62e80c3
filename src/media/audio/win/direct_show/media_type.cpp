/*
 * Copies a media type's format block into a vector and keeps the remaining fields with null
 * pointers, so that copies of a MediaType share no memory. View and CopyTo put a block pointer
 * back on the way out.
 */
#include "media/audio/win/direct_show/media_type.h"

namespace varur::direct_show {

MediaType::MediaType(const AM_MEDIA_TYPE& type) : fields_(type) {
  // A null pbFormat counts as an empty block whatever cbFormat says.
  const auto block = std::as_bytes(std::span(type.pbFormat, type.pbFormat ? type.cbFormat : 0));
  format_.assign(block.begin(), block.end());
  fields_.pUnk = nullptr;
  fields_.pbFormat = nullptr;
  fields_.cbFormat = static_cast<ULONG>(block.size());
}

MediaType MediaType::Adopt(AM_MEDIA_TYPE* type) {
  MediaType copy(*type);
  if (type->pUnk) type->pUnk->Release();
  CoTaskMemFree(type->pbFormat);
  CoTaskMemFree(type);
  return copy;
}

AM_MEDIA_TYPE MediaType::View() const {
  AM_MEDIA_TYPE view = fields_;
  // The view borrows the block, so it must not outlive this object.
  if (!format_.empty()) view.pbFormat = reinterpret_cast<BYTE*>(const_cast<std::byte*>(format_.data()));
  return view;
}

HRESULT MediaType::CopyTo(AM_MEDIA_TYPE& target) const {
  target = fields_;
  if (format_.empty()) return S_OK;
  target.pbFormat = static_cast<BYTE*>(CoTaskMemAlloc(format_.size()));
  if (!target.pbFormat) return E_OUTOFMEMORY;
  std::memcpy(target.pbFormat, format_.data(), format_.size());
  return S_OK;
}

}  // namespace varur::direct_show
