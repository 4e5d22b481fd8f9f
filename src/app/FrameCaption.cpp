/*
 * Joins the page title, or the blank-page label for about:blank, with the program's name; an empty
 * title yields the name alone.
 */
#include "app/FrameCaption.h"

namespace {

const QString kProgramName = QStringLiteral("Vello");

}  // namespace

QString FrameCaption(const QString& page_title) {
  if (page_title.isEmpty()) return kProgramName;
  const bool blank = page_title.compare(QLatin1String("about:blank"), Qt::CaseInsensitive) == 0;
  return (blank ? QStringLiteral("空白页") : page_title) + QStringLiteral(" - ") + kProgramName;
}
