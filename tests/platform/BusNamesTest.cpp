/*
 * Checks that BusNames maps any namespace, even one with dots, slashes, spaces or non-ASCII text,
 * to four distinct paths lying directly in the private folder, that different namespaces give
 * different shared memory, and that ForCurrentUser follows VELLO_BUS_NAMESPACE.
 */
#include <QFileInfo>
#include <QSet>
#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "platform/BusNames.h"
#include "platform/PrivateFolder.h"

namespace {

using platform::BusNames;

TEST(BusNamesTest, AnyNamespaceGivesUsableNames) {
  for (const QString& name : {QString("test-1"), QString("../a/b c"), QString("用户")}) {
    SCOPED_TRACE(name.toStdString());
    const BusNames names = BusNames::ForNamespace(name);
    // Every object lies directly in the private folder, whatever the namespace holds.
    const QString folder = platform::PrivateFolder();
    ASSERT_FALSE(folder.isEmpty());
    for (const QString& path :
         {names.shared_memory, names.writer_lock, names.process_mark, names.process_mark_gate}) {
      EXPECT_EQ(QFileInfo(path).path(), folder);
    }
    // A set of size 4 means no two objects share a path.
    EXPECT_EQ(QSet<QString>({names.shared_memory, names.writer_lock, names.process_mark,
                             names.process_mark_gate})
                  .size(),
              4);
  }
  EXPECT_NE(BusNames::ForNamespace("a").shared_memory, BusNames::ForNamespace("b").shared_memory);
}

TEST(BusNamesTest, TheEnvironmentChoosesTheNamespace) {
  const QByteArray outer = qgetenv("VELLO_BUS_NAMESPACE");
  qputenv("VELLO_BUS_NAMESPACE", "isolated");
  EXPECT_EQ(BusNames::ForCurrentUser().shared_memory,
            BusNames::ForNamespace("isolated").shared_memory);
  qunsetenv("VELLO_BUS_NAMESPACE");
  EXPECT_NE(BusNames::ForCurrentUser().shared_memory,
            BusNames::ForNamespace("isolated").shared_memory);
  // Restores the outer value so later tests see the environment they started with; an empty outer
  // value stays unset.
  if (!outer.isEmpty()) qputenv("VELLO_BUS_NAMESPACE", outer);
}

}  // namespace
