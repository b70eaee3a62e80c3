/*
 * Presents one archive member as a stream. An uncompressed member reads its range of the archive
 * on demand; a compressed one is decoded whole into a buffer, once, and reads copy from there.
 * Bytes taken from the archive stream pass through ReadStored, which deciphers them when the
 * source has a key.
 */
#include "media/io/archive_member.h"

#include <algorithm>
#include <utility>

namespace varur {
namespace {

class Member : public Stream {
 public:
  explicit Member(MemberSource source)
      : Stream(source.form.size, PartialElement::kNotCounted), source_(std::move(source)) {}

  bool IsInArchive() const override { return true; }

 protected:
  const MemberSource& Source() const { return source_; }

  // For a member of 1000 bytes, a read at offset 300 starts at key phase 1300, so a range can be
  // deciphered without the bytes before it.
  std::size_t ReadStored(std::uint64_t offset, std::span<std::byte> destination) {
    source_.archive->Seek(static_cast<std::int64_t>(source_.form.position + offset));
    if (!source_.key) return source_.archive->Read(destination);

    // Piece by piece, so that the bytes are deciphered while they are still in the processor's cache.
    constexpr std::size_t kPieceSize = 256 * 1024;
    std::size_t done = 0;
    while (done < destination.size()) {
      const auto piece = destination.subspan(done, std::min(kPieceSize, destination.size() - done));
      const std::size_t delivered = source_.archive->Read(piece);
      // A member's key phase starts at its size.
      ArchiveXorCrypt(piece.first(delivered), Size() + offset + done, *source_.key);
      done += delivered;
      if (delivered < piece.size()) break;
    }
    return done;
  }

 private:
  MemberSource source_;
};

class StoredMember final : public Member {
 public:
  using Member::Member;

 private:
  std::size_t ReadAt(std::uint64_t position, std::span<std::byte> destination) override {
    return ReadStored(position, destination);
  }
};

class CompressedMember final : public Member {
 public:
  using Member::Member;

  // Does the work the first time only.
  bool Decode() {
    // The flag is set before the work, so a failure is remembered too and a damaged member is not
    // read again.
    if (!std::exchange(attempted_, true)) decoded_ = ReadAndDecode();
    return decoded_.has_value();
  }

  bool FinishRead() override { return Decode(); }

 private:
  std::optional<Buffer> ReadAndDecode() {
    const StoredForm& form = Source().form;
    if (!Source().view.empty()) return DecodeMember(Source().view, form);

    Buffer stored;
    if (!std::in_range<std::size_t>(form.StoredSize()) ||
        !stored.Allocate(static_cast<std::size_t>(form.StoredSize())) || ReadStored(0, stored) != stored.size()) {
      return std::nullopt;
    }
    return DecodeMember(stored, form);
  }

  std::size_t ReadAt(std::uint64_t position, std::span<std::byte> destination) override {
    if (!Decode()) return 0;
    // The range must lie within Size(), as the copy checks nothing; DecodeMember has made sure
    // that the buffer has exactly that size.
    std::copy_n(decoded_->data() + position, destination.size(), destination.begin());
    return destination.size();
  }

  bool attempted_ = false;
  std::optional<Buffer> decoded_;
};

}  // namespace

std::unique_ptr<Stream> OpenArchiveMember(MemberSource source, bool decodeLater) {
  if (!source.form.IsCompressed()) return std::unique_ptr<Stream>(new StoredMember(std::move(source)));
  auto member = std::unique_ptr<CompressedMember>(new CompressedMember(std::move(source)));
  // Decoding now turns damage into null; put off, it shows later as a failed FinishRead or a read
  // of 0 bytes.
  if (!decodeLater && !member->Decode()) return nullptr;
  return member;
}

}  // namespace varur
