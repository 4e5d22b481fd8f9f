#include "history/HistoryWalk.h"

#include "common/XmlDoc.h"

namespace {

// Adds the URL of every Item the walk would see in the element under the
// cursor: the item itself (depth 0), a site's items (1) or a day's (2).
void CollectAddresses(XmlDoc* doc, int depth, QStringList* out) {
  if (depth == 0) {
    out->append(doc->Attribute(u"URL"));
    return;
  }
  if (!doc->EnterElement()) return;
  while (doc->FindElement(depth == 1 ? u"Item" : QStringView())) {
    if (depth == 1 || doc->TagName().startsWith(u"Domain")) CollectAddresses(doc, depth - 1, out);
  }
  doc->LeaveElement();
}

}  // namespace

bool HistoryWalk::EnterRoot(XmlDoc* doc) {
  doc->ResetPosition();
  return doc->FindElement(u"dir") && doc->EnterElement();
}

bool HistoryWalk::Run(XmlDoc* doc, QStringList* removed) const {
  bool changed = false;
  // Removes the element under the cursor; the next FindElement goes on after it.
  const auto remove = [&](int depth) {
    if (removed) CollectAddresses(doc, depth, removed);
    changed = doc->RemoveElement() || changed;
  };
  if (!EnterRoot(doc)) return false;
  while (doc->FindElement()) {
    const QString day_tag = doc->TagName();
    if (!day_tag.startsWith(u"Date")) continue;
    const Step day_step = day(day_tag);
    if (day_step == Step::kRemove) remove(2);
    if (day_step != Step::kEnter || !doc->EnterElement()) continue;
    while (doc->FindElement()) {
      const QString site_tag = doc->TagName();
      if (!site_tag.startsWith(u"Domain")) continue;
      const Step site_step = site(site_tag);
      if (site_step == Step::kRemove) remove(1);
      if (site_step != Step::kEnter || !doc->EnterElement()) continue;
      while (doc->FindElement(u"Item")) {
        if (item(*doc, day_tag, site_tag) == Step::kRemove) remove(0);
      }
      doc->LeaveElement();
    }
    doc->LeaveElement();
  }
  return changed;
}
