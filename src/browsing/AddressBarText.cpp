/*
 * Pure text functions for the address field. They map an engine address to the text shown, clean
 * typed text before it is used, build the site icon path, and form the title-and-address line.
 */
#include "browsing/AddressBarText.h"

#include "browsing/AddressFixup.h"
#include "browsing/InternalPages.h"
#include "common/UrlText.h"

#include <algorithm>

namespace {

bool IsControl(QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; }

}  // namespace

QString AddressBarText::Shown(QStringView address, const QStringList& start_page_addresses) {
  if (address.isEmpty()) return {};
  // Start-page addresses are compared exactly, case included.
  for (const QString& start_page : start_page_addresses) {
    if (!start_page.isEmpty() && address == start_page) return internal_pages::kStart;
  }
  if (address == internal_pages::kAboutBlank) return internal_pages::kBlank;
  // Only the part after the prefix is shown: the address the engine could not handle.
  if (address.startsWith(kUnknownProtocolPrefix)) return address.sliced(kUnknownProtocolPrefix.size()).toString();
  return address.toString();
}

QString AddressBarText::Read(QStringView field_text) {
  // The cut counts control characters too, so the cleaned result can end up shorter than the
  // limit.
  QString text = field_text.first(std::min(field_text.size(), AddressFixup::kMaxFieldChars)).toString();
  text.removeIf(IsControl);
  return text;
}

QString AddressBarText::SiteIconPath(const QString& files_folder, QStringView address) {
  const QString host = urltext::HostOf(address);
  // A host with a folder separator or a control character names no file of the folder.
  const bool usable = !host.isEmpty() && std::none_of(host.begin(), host.end(), [](QChar c) { return IsControl(c) || c == u'\\'; });
  if (!usable) return {};
  return files_folder + QStringLiteral("/Ico/") + host + QStringLiteral("_favicon.ico");
}

QString AddressBarText::TitleAndAddress(const Page& page) {
  if (!internal_pages::IsErrorPage(page.address)) return page.title + u' ' + page.address;
  // An error page without a stored failed address falls back to what FailedAddressOf reads from
  // the error page's own address.
  const QString failed =
      page.failed_address.isEmpty() ? internal_pages::FailedAddressOf(page.address) : page.failed_address;
  return kUnreachableTitle + u' ' + failed;
}
