#pragma once

#include <functional>

#include <QStringList>
#include <QStringView>

class XmlDoc;

// A walk over the items of a loaded History.cache: dir / Date* / Domain* /
// Item. Each step decides whether the walk goes into a day or site, passes
// it by, or removes it whole; the item step sees the cursor on each Item.
class HistoryWalk {
 public:
  enum class Step { kEnter, kSkip, kRemove };

  std::function<Step(QStringView day_tag)> day = [](QStringView) { return Step::kEnter; };
  std::function<Step(QStringView site_tag)> site = [](QStringView) { return Step::kEnter; };
  std::function<Step(const XmlDoc& doc, QStringView day_tag, QStringView site_tag)> item =
      [](const XmlDoc&, QStringView, QStringView) { return Step::kSkip; };

  // True when something was removed; the URL of every removed Item, alone or
  // with its day or site, goes to `removed` when given.
  bool Run(XmlDoc* doc, QStringList* removed = nullptr) const;

  // Cursor helpers shared with the writers: ResetPosition and enter the root.
  static bool EnterRoot(XmlDoc* doc);
};
