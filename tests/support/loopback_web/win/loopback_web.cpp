/*
 * Runs a Python script on the host that serves the test sites, and talks to it through files in a
 * fresh temporary folder. The constructor waits for the "ports" file, keeps one port for each
 * site, and enters the script's authority in the machine's root certificates. Port() and Url() use
 * a Site as an index into those ports, and Requests() reads the script's log anew on each call.
 */
#include "support/loopback_web/win/loopback_web.h"

#include <windows.h>

#include <wincrypt.h>

#include <cstdio>
#include <sstream>
#include <stdexcept>

#include "support/harness/files.h"

namespace test {
namespace {

namespace fs = std::filesystem;

// In the order of enum Site. The constructor uses only their count.
constexpr const char* kSiteNames[] = {"http", "trusted", "misnamed", "expired"};

// Wine builds its roots, once in each program, from the host's and from this key, where Windows keeps the machine's.
std::string TrustAuthority(const std::vector<std::byte>& certificate) {
  const PCCERT_CONTEXT context = CertCreateCertificateContext(
      X509_ASN_ENCODING, reinterpret_cast<const BYTE*>(certificate.data()), static_cast<DWORD>(certificate.size()));
  if (!context) throw std::runtime_error("the test's authority cannot be read");
  BYTE hash[20];
  DWORD size = sizeof hash;
  DWORD blobSize = 0;
  // With a null buffer the call only reports the size that the blob needs; the second call fills
  // it.
  const bool hashed = CertGetCertificateContextProperty(context, CERT_HASH_PROP_ID, hash, &size) &&
                      CertSerializeCertificateStoreElement(context, 0, nullptr, &blobSize);
  std::vector<BYTE> blob(blobSize);
  const bool serialised = hashed && CertSerializeCertificateStoreElement(context, 0, blob.data(), &blobSize);
  CertFreeCertificateContext(context);

  // The store names a certificate's key by its SHA-1 hash in upper-case hex: 20 bytes give 40
  // digits, and a byte of 10 gives "0A".
  std::string key = "Software\\Microsoft\\SystemCertificates\\Root\\Certificates\\";
  for (const BYTE byte : hash) {
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02X", byte);
    key += digits;
  }
  HKEY opened = nullptr;
  // The chain stops at the first failure, so `opened` stays null unless the key was opened.
  const bool written = serialised &&
                       RegCreateKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &opened,
                                       nullptr) == ERROR_SUCCESS &&
                       RegSetValueExA(opened, "Blob", 0, REG_BINARY, blob.data(), blobSize) == ERROR_SUCCESS;
  if (opened) RegCloseKey(opened);
  if (!written) throw std::runtime_error("the test's authority cannot be trusted");
  return key;
}

}  // namespace

LoopbackWeb::LoopbackWeb() {
  // The process id and the tick count keep test programs that run at the same time out of each
  // other's folders.
  folder_ = fs::temp_directory_path() /
            ("kest-web-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(GetTickCount64()));
  fs::create_directories(folder_);
  // With exec, Python takes the shell's place instead of running as its child.
  servers_.emplace("exec python3 " + HostPath(SourcePath("tests/support/loopback_web/server.py")) + " " +
                   HostPath(folder_));
  // The wait also ends when the script does. Finished() is asked again because a script may write
  // its ports and then die.
  if (!WaitUntil([&] { return fs::exists(folder_ / "ports") || servers_->Finished(); }) || servers_->Finished())
    servers_->Output();  // Throws with what the servers said.

  std::istringstream lines(ReadText(folder_ / "ports"));
  std::string name;
  // The names are read but not compared, so the script must list its ports in the order of Site.
  for (int port = 0; lines >> name >> port;) ports_.push_back(port);
  if (ports_.size() != std::size(kSiteNames)) throw std::runtime_error("the servers named no port for each site");
  // Comes last: the destructor, which removes the key, does not run for a constructor that throws.
  authority_ = TrustAuthority(ReadBytes(folder_ / "ca.der"));
}

LoopbackWeb::~LoopbackWeb() {
  if (!authority_.empty()) RegDeleteKeyA(HKEY_LOCAL_MACHINE, authority_.c_str());
  // The servers go before the folder that they write to.
  servers_.reset();
  std::error_code ignored;
  // The error code keeps a failed removal from throwing out of the destructor.
  fs::remove_all(folder_, ignored);
}

int LoopbackWeb::Port(Site site) const { return ports_.at(static_cast<std::size_t>(site)); }

std::string LoopbackWeb::Url(Site site, std::string_view path, std::string_view host) const {
  return std::string(site == Site::kPlain ? "http://" : "https://") + std::string(host) + ":" +
         std::to_string(Port(site)) + std::string(path);
}

std::vector<std::string> LoopbackWeb::Requests() const {
  std::vector<std::string> requests;
  // A missing log means no requests, not an error.
  if (!fs::exists(folder_ / "requests")) return requests;
  std::istringstream lines(ReadText(folder_ / "requests"));
  for (std::string line; std::getline(lines, line);) requests.push_back(line);
  return requests;
}

}  // namespace test
