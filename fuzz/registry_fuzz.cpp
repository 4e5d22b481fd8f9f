// The registry file format against arbitrary bytes: nothing may crash, hang
// or grow without bound, and what the format writes must read back whole and
// write again to the same bytes.
#include <QByteArray>

#include <cstdio>
#include <cstdlib>

#include "platform/RegistryFileFormat.h"
#include "platform/RegistryTree.h"

namespace {

void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "broken: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using platform::RegistryFileFormat;
  using platform::RegistryTree;
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const RegistryTree tree = RegistryFileFormat::Parse(bytes);
  tree.ForEachKey([](const QString& path, const QList<platform::RegistryValue>&, bool) {
    Check(RegistryTree::IsValidPath(path), "every key kept has a path the tree accepts");
  });
  const QByteArray written = RegistryFileFormat::Format(tree);
  bool intact = false;
  const RegistryTree again = RegistryFileFormat::Parse(written, &intact);
  Check(intact, "what the format writes parses whole");
  Check(RegistryFileFormat::Format(again) == written, "writing what was read back gives the same bytes");
  return 0;
}
