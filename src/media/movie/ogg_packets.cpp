/*
 * Feeds pieces of a file to libogg until it yields pages, and pages to one logical stream until it
 * yields packets. ChooseStream settles which stream that is, and must succeed before Next is of
 * use.
 */
#include "media/movie/ogg_packets.h"

namespace varur {

OggPackets::OggPackets(Stream& file) : file_(file) {
  ogg_sync_init(&sync_);
  ogg_stream_init(&stream_, 0);
}

OggPackets::~OggPackets() {
  ogg_stream_clear(&stream_);
  ogg_sync_clear(&sync_);
}

bool OggPackets::ChooseStream(const std::function<bool(ogg_packet&)>& accept) {
  Rewind();
  // Pages that begin a stream stand together at the front, so the first other page ends the
  // search.
  for (ogg_page page; ReadPage(page) && ogg_page_bos(&page);) {
    ogg_stream_reset_serialno(&stream_, ogg_page_serialno(&page));
    ogg_stream_pagein(&stream_, &page);
    // The accepted packet has been taken out, so Next goes on with the second one.
    if (ogg_packet packet; ogg_stream_packetout(&stream_, &packet) > 0 && accept(packet)) return true;
  }
  return false;
}

std::optional<ogg_packet> OggPackets::Next() {
  for (;;) {
    ogg_packet packet;
    const int found = ogg_stream_packetout(&stream_, &packet);
    if (found > 0) return packet;
    if (found < 0) continue;  // A gap, which is reported once.

    ogg_page page;
    if (!ReadPage(page)) return std::nullopt;
    ogg_stream_pagein(&stream_, &page);  // Refuses the pages of other streams.
  }
}

void OggPackets::Rewind() {
  file_.Seek(0);
  ogg_sync_reset(&sync_);
  // This keeps the serial number, so the chosen stream stays chosen.
  ogg_stream_reset(&stream_);
}

bool OggPackets::ReadPage(ogg_page& page) {
  constexpr long kPiece = 4096;
  for (int found; (found = ogg_sync_pageout(&sync_, &page)) <= 0;) {
    // Bytes were skipped to find a page; what is buffered may still hold one.
    if (found < 0) continue;
    char* const room = ogg_sync_buffer(&sync_, kPiece);
    const std::size_t count = room ? file_.Read(room, 1, kPiece) : 0;
    if (count == 0) return false;
    ogg_sync_wrote(&sync_, static_cast<long>(count));
  }
  return true;
}

}  // namespace varur
