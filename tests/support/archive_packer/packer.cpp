/*
 * Builds an archive in memory from a map of paths to contents, and can read such a map from a real
 * folder. BuildTree turns the paths into nested folders, and Packer walks that tree once, filling
 * one buffer with file data and three with names, entries and folder records. Only after the walk
 * are the sizes known from which the header is written. The result is the header, the data and
 * then the index, which is made of the three tables and may be compressed and enciphered.
 */
#include "support/archive_packer/packer.h"

#include <zlib.h>

#include <fstream>
#include <span>
#include <stdexcept>

#include "media/base/bytes.h"
#include "media/text/convert.h"
#include "support/archive_packer/encoders.h"

namespace test {
namespace {

using Bytes = std::vector<std::byte>;
using varur::ByteWriter;

// Stands for "none" in the 64-bit fields: the root's own entry and parent, and the coded size of a
// step that was not applied.
constexpr std::uint64_t kNone = ~std::uint64_t{0};
constexpr std::size_t kHeaderSize = 64;
// Must equal the nine 8-byte fields that AddFolder writes for each entry.
constexpr std::size_t kEntrySize = 72;
constexpr std::uint64_t kFolderAttribute = 0x10;
constexpr std::uint64_t kFileAttribute = 0x20;

// The characters at even places feed one CRC and those at odd places the other. Four bytes of the
// first and three of the second form a seven-byte key, and `phase` picks where in it to begin: 10
// starts at key byte 3. Being an XOR, the same call also undoes itself.
void Encipher(Bytes& bytes, std::string keyText, std::uint64_t phase) {
  if (keyText.size() < 4) keyText += KEST_DEFAULT_ARCHIVE_KEY;
  uLong crcs[2] = {};
  for (std::size_t i = 0; i < keyText.size(); ++i) {
    crcs[i % 2] = crc32(crcs[i % 2], reinterpret_cast<const Bytef*>(&keyText[i]), 1);
  }
  for (std::byte& byte : bytes) {
    const auto keyByte = phase++ % 7;
    byte ^= static_cast<std::byte>(crcs[keyByte / 4] >> keyByte % 4 * 8);
  }
}

// Contents are borrowed from the FileTree, which must outlive the tree.
struct Node {
  const Bytes* content = nullptr;  // Null for a folder.
  std::map<std::string, Node> children;
};

Node BuildTree(const FileTree& files) {
  Node root;
  for (const auto& [path, content] : files) {
    Node* folder = &root;
    std::size_t start = 0;
    for (std::size_t slash; (slash = path.find('/', start)) != path.npos; start = slash + 1) {
      folder = &folder->children[path.substr(start, slash - start)];
    }
    // Nothing follows the slash in "a/", so that path creates only the folder, while "a/b" also
    // gets a file in it.
    if (start < path.size()) folder->children[path.substr(start)].content = &content;
  }
  return root;
}

class Packer {
 public:
  explicit Packer(const PackOptions& options)
      : options_(options), keyString_(options.key.value_or(KEST_DEFAULT_ARCHIVE_KEY).substr(0, 63)) {}

  Bytes Pack(const Node& root) {
    // This must run first, since it fills the buffers whose sizes and bytes the lines below use.
    AddFolder(root, kNone, kNone, "");
    ByteWriter index;
    for (const ByteWriter* table : {&names_, &entries_, &folders_}) index.Append(table->Bytes());

    // The header takes the index's size before compression, and it is itself neither compressed
    // nor enciphered.
    ByteWriter archive = Header(index.Position());
    archive.Append(data_.Bytes());
    Bytes storedIndex = options_.compressIndex ? EncodeHuffman(EncodeLz(index.Bytes())) : index.Release();
    if (options_.encipher) Encipher(storedIndex, keyString_, 0);
    archive.Append(storedIndex);
    return archive.Release();
  }

 private:
  struct Placement {
    // For a file this counts from the start of the data, for a folder from the start of the folder
    // table.
    std::uint64_t offset;
    std::uint64_t size = 0;
    std::uint64_t lzSize = kNone;
    std::uint64_t huffmanSize = kNone;
  };

  ByteWriter Header(std::size_t indexSize) const {
    ByteWriter header;
    header.Write<std::uint16_t>(0x5844);
    header.Write<std::uint16_t>(8);
    header.Write<std::uint32_t>(indexSize);
    header.Write<std::uint64_t>(kHeaderSize);
    header.Write<std::uint64_t>(kHeaderSize + data_.Position());
    // The three table offsets count from the start of the uncompressed index, in the order in
    // which Pack joins the tables.
    header.Write<std::uint64_t>(names_.Position());
    header.Write<std::uint64_t>(names_.Position() + entries_.Position());
    header.Write<std::uint32_t>(static_cast<std::uint32_t>(options_.nameCode));
    // The bits mark what was left out: 1 for no cipher and 2 for an uncompressed index, so the
    // default options give 0.
    header.Write<std::uint32_t>((options_.encipher ? 0 : 1) | (options_.compressIndex ? 0 : 2));
    header.Write<std::uint8_t>(options_.huffmanKibibytes);
    header.Pad(kHeaderSize - header.Position());
    return header;
  }

  // `keyNames` holds the search names from this folder outwards.
  Placement AddFolder(const Node& folder, std::uint64_t ownEntry, std::uint64_t parent, const std::string& keyNames) {
    const std::uint64_t record = folders_.Position();
    std::size_t entry = entries_.Position();
    for (const std::uint64_t field : {ownEntry, parent, std::uint64_t{folder.children.size()}, std::uint64_t{entry}}) {
      folders_.Write<std::uint64_t>(field);
    }
    // A folder's entries must lie side by side, yet subfolders append their own during the loop.
    // So the space is reserved first and patched later: with three children the root takes bytes 0
    // to 215, and the first subfolder's entries begin at 216.
    entries_.Pad(folder.children.size() * kEntrySize);

    for (const auto& [name, child] : folder.children) {
      const std::uint64_t nameOffset = names_.Position();
      // The innermost name comes first, so the file "a/b.txt" gets "B.TXTA".
      const std::string childKeyNames = AddName(name) + keyNames;
      const Placement placed =
          child.content ? AddData(*child.content, childKeyNames) : AddFolder(child, entry, record, childKeyNames);
      for (const std::uint64_t field :
           {nameOffset, child.content ? kFileAttribute : kFolderAttribute, options_.creationTime, std::uint64_t{0},
            options_.writeTime, placed.offset, placed.size, placed.lzSize, placed.huffmanSize}) {
        entries_.Patch<std::uint64_t>(entry, field);
        entry += sizeof field;
      }
    }
    return {record};
  }

  std::string Encode(const std::string& name) const {
    std::string encoded = varur::ConvertStringCode(name, varur::CharCodeFormat::kUtf8, options_.nameCode);
    // Converting back reveals characters that the archive's code lacks, which would otherwise be
    // stored as something else.
    if (varur::ConvertStringCode(encoded, options_.nameCode, varur::CharCodeFormat::kUtf8) != name) {
      throw std::invalid_argument("The archive's code cannot express the name " + name);
    }
    return encoded;
  }

  // Returns the search name.
  std::string AddName(const std::string& name) {
    std::string upper = name;
    // Upper-casing happens in UTF-8, where the bytes of other characters lie above the ASCII
    // letters. In Shift-JIS a second byte can look like a small letter and would be damaged.
    for (char& letter : upper) letter -= letter >= 'a' && letter <= 'z' ? 'a' - 'A' : 0;
    const std::string searchName = Encode(upper);
    std::uint16_t sum = 0;
    for (const unsigned char byte : searchName) sum += byte;

    // The length counts units of four bytes, padding included. Both spellings below share it, as
    // they differ only in the case of ASCII letters.
    names_.Write<std::uint16_t>(searchName.size() / 4 + 1);
    names_.Write<std::uint16_t>(sum);
    for (const std::string& text : {searchName, Encode(name)}) {
      names_.Append(text);
      // Adds one to four bytes, so even a name of eight bytes is followed by padding and takes
      // three units.
      names_.Pad(4 - text.size() % 4);
    }
    return searchName;
  }

  Placement AddData(Bytes bytes, const std::string& keyNames) {
    Placement placed{data_.Position(), bytes.size()};
    // An empty file stores nothing and keeps both coded sizes at kNone; coding it would add
    // headers.
    if (bytes.empty()) return placed;
    if (options_.storage == Storage::kLz || options_.storage == Storage::kLzAndHuffman) {
      bytes = EncodeLz(bytes);
      placed.lzSize = bytes.size();
    }
    if (options_.storage == Storage::kHuffman || options_.storage == Storage::kLzAndHuffman) {
      const Bytes middle = TakeMiddle(bytes);
      bytes = EncodeHuffman(bytes);
      // Counts only the coded ends. The middle follows them uncoded, out of its original order.
      placed.huffmanSize = bytes.size();
      bytes.insert(bytes.end(), middle.begin(), middle.end());
    }
    // Ciphering comes last, over the middle too. Its key depends on the file's path and its phase
    // on the original size.
    if (options_.encipher) Encipher(bytes, (keyString_ + keyNames).substr(0, 2040), placed.size);
    data_.Append(bytes);
    return placed;
  }

  // Removes and returns what Huffman coding is to leave out.
  Bytes TakeMiddle(Bytes& bytes) const {
    const std::size_t part = options_.huffmanKibibytes * 1024;
    // At 1 KiB a file of 5000 bytes has its first and last 1024 coded and 2952 left out. One of
    // 2048 or less has no middle and is coded whole.
    if (options_.huffmanKibibytes == 255 || bytes.size() <= 2 * part) return {};
    Bytes middle(bytes.begin() + part, bytes.end() - part);
    bytes.erase(bytes.begin() + part, bytes.end() - part);
    return middle;
  }

  const PackOptions& options_;
  const std::string keyString_;
  ByteWriter data_;
  ByteWriter names_;
  ByteWriter entries_;
  ByteWriter folders_;
};

}  // namespace

Bytes PackArchive(const FileTree& files, const PackOptions& options) { return Packer(options).Pack(BuildTree(files)); }

FileTree ReadFileTree(const std::filesystem::path& folder) {
  FileTree files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    const std::u8string relative = entry.path().lexically_relative(folder).generic_u8string();
    const std::string path(relative.begin(), relative.end());
    if (entry.is_directory()) {
      // The trailing slash keeps a folder in the map even when no file in it would bring it in.
      files[path + '/'];
      continue;
    }
    Bytes& content = files[path] = Bytes(entry.file_size());
    // A read that yields fewer bytes than the size found above fails the stream, so a file cut
    // short also throws.
    if (!std::ifstream(entry.path(), std::ios::binary).read(reinterpret_cast<char*>(content.data()), content.size())) {
      throw std::runtime_error("Cannot read " + path);
    }
  }
  return files;
}

}  // namespace test
