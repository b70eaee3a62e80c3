// Encoders for the library's LZ code, Huffman code and resource texts. They share no code with its decoders.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace test {

std::vector<std::byte> EncodeLz(std::span<const std::byte> bytes);
std::vector<std::byte> EncodeHuffman(std::span<const std::byte> bytes);
std::string EncodeResourceText(std::span<const std::byte> bytes);

}  // namespace test
