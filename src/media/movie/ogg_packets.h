// Reads the packets of one of the streams in an Ogg file.
#pragma once

#include <ogg/ogg.h>

#include <functional>
#include <optional>

#include "media/io/stream.h"

namespace varur {

// A packet is valid until the next call.
class OggPackets {
 public:
  // The file must outlive this.
  explicit OggPackets(Stream& file);
  OggPackets(const OggPackets&) = delete;
  OggPackets& operator=(const OggPackets&) = delete;
  ~OggPackets();

  // Offers the first packet of each stream that opens the file, and stays with the first one accepted.
  bool ChooseStream(const std::function<bool(ogg_packet&)>& accept);

  // Nothing at the end of the file. Damaged pages are passed over.
  std::optional<ogg_packet> Next();
  void Rewind();

 private:
  bool ReadPage(ogg_page& page);

  Stream& file_;
  ogg_sync_state sync_;
  ogg_stream_state stream_;
};

}  // namespace varur
