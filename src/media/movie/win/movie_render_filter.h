// The video renderer that ends a movie's filter graph, and keeps the latest frame instead of showing it.
#pragma once

#include "media/base/tracked.h"
#include "media/movie/latest_sample.h"
#include "media/movie/win/video_renderer.h"

namespace varur {

// It lives in tracked memory, and goes when the last reference to it is released.
class MovieRenderFilter final : public VideoRenderer, public TrackedObject {
 public:
  MovieRenderFilter();

  // Of the connection. Nothing without one.
  std::optional<Size> FrameSize();
  // In 100 ns; 0 when the connection does not say.
  std::int64_t AverageFrameTime();

  LatestSample& Samples() { return samples_; }

  HRESULT CheckMediaType(const direct_show::MediaType& type) const override;

 private:
  void SetMediaType(const direct_show::MediaType& type) override;
  HRESULT DoRenderSample(std::span<const std::byte> sample) override;

  std::optional<SampleFormat> format_;
  LatestSample samples_;
};

}  // namespace varur
