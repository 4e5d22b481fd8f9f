/*
 * Turns the map from kSnapshotScript into PageFacts and renders them as labelled rows for the
 * properties dialog. FromSnapshot reads each key, with defaults for missing keys, picks the size
 * and parses both dates. Rows shows a negative size or an invalid date as the fixed unknown text.
 */
#include "browsing/PageFacts.h"

#include <QLocale>

const QString PageFacts::kSnapshotScript = QStringLiteral(R"JS((function () {
  var entry = performance.getEntriesByType('navigation')[0];
  var html = document.documentElement ? document.documentElement.outerHTML : '';
  return {
    title: document.title,
    address: location.href,
    contentType: document.contentType,
    characterSet: document.characterSet,
    lastModified: document.lastModified,
    bodySize: entry ? entry.decodedBodySize : 0,
    htmlBytes: new TextEncoder().encode(html).length,
    timeOrigin: performance.timeOrigin
  };
})())JS");

namespace {

// document.lastModified is local time in this fixed form.
const QString kLastModifiedFormat = QStringLiteral("MM/dd/yyyy HH:mm:ss");
const QString kDateFormat = QStringLiteral("yyyy年M月d日 HH:mm:ss");

QString DateText(const QDateTime& date) { return date.isValid() ? date.toString(kDateFormat) : QStringLiteral("未知"); }

}  // namespace

PageFacts PageFacts::FromSnapshot(const QVariantMap& snapshot) {
  PageFacts facts;
  facts.title = snapshot.value(QStringLiteral("title")).toString();
  facts.address = snapshot.value(QStringLiteral("address")).toString();
  facts.content_type = snapshot.value(QStringLiteral("contentType")).toString();
  facts.encoding = snapshot.value(QStringLiteral("characterSet")).toString();
  // The bytes that arrived count; a page the engine cannot measure (local
  // files) is measured by its markup instead.
  const qint64 body = snapshot.value(QStringLiteral("bodySize")).toLongLong();
  const bool has_html = snapshot.contains(QStringLiteral("htmlBytes"));
  // bodySize 12345 wins over htmlBytes; bodySize 0 with htmlBytes 5000 gives 5000; neither key
  // present gives -1, shown as unknown.
  facts.size_bytes = body > 0 ? body : has_html ? snapshot.value(QStringLiteral("htmlBytes")).toLongLong() : -1;
  // A missing value or one in any other form parses to an invalid QDateTime, which DateText shows
  // as unknown.
  facts.modified = QDateTime::fromString(snapshot.value(QStringLiteral("lastModified")).toString(), kLastModifiedFormat);
  const double origin = snapshot.value(QStringLiteral("timeOrigin")).toDouble();
  // timeOrigin holds fractional milliseconds since the epoch; the cast drops the fraction, and
  // zero or a missing key leaves loaded invalid.
  if (origin > 0) facts.loaded = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(origin));
  return facts;
}

QString PageFacts::SizeText(qint64 bytes) {
  if (bytes < 0) return QStringLiteral("未知");
  const QLocale locale(QLocale::Chinese, QLocale::China);
  const QString exact = locale.toString(bytes) + QStringLiteral(" 字节");
  // Below 1024 only the exact count shows. From 1024 on, a 1024-based size with one decimal leads,
  // so 12345 gives about 12.1 KB, followed by the exact count in parentheses.
  if (bytes < 1024) return exact;
  return locale.formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat) + QStringLiteral(" (") + exact + u')';
}

QList<QPair<QString, QString>> PageFacts::Rows() const {
  return {
      {QStringLiteral("标题："), title.isEmpty() ? QStringLiteral("无标题") : title},
      {QStringLiteral("地址："), address},
      {QStringLiteral("类型："), content_type},
      {QStringLiteral("编码："), encoding},
      {QStringLiteral("大小："), SizeText(size_bytes)},
      {QStringLiteral("修改日期："), DateText(modified)},
      {QStringLiteral("载入日期："), DateText(loaded)},
  };
}
