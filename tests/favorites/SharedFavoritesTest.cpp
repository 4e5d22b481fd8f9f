/*
 * Starts four peer processes that edit one local favorites file at the same time, then reads the
 * file back and checks that no edit was lost. Before the peers start, the store gets a root
 * holding a single folder named "Shared". After they finish, the file must parse with a consistent
 * index. Each peer's own folder must be empty, and the root favorites and the contents of "Shared"
 * must equal sets built from the peers' arguments.
 */
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

#include "FavoritesTestUtil.h"
#include "PeerProcesses.h"
#include "TempDir.h"
#include "common/XmlDoc.h"
#include "favorites/FavoritesStore.h"

namespace {

constexpr int kProcesses = 4;
constexpr int kEdits = 500;

// Four processes edit one favorites file at once; each edit is a change
// made under the file's lock on what the file holds then, so none is lost.
TEST(SharedFavoritesTest, FourProcessesEditingAtOnceLoseNoEdit) {
  TempDir dir;
  FavoritesStore store(dir.Path(), FavoritesTree::kLocal);
  ASSERT_TRUE(store.EnsureLocalStore() &&
              store.FillNewStore(FavoriteNode::Folder({}, {FavoriteNode::Folder(QStringLiteral("Shared"))})));

  QList<QStringList> argument_lists;
  for (int k = 0; k < kProcesses; ++k) argument_lists.append({dir.Path(), QString::number(k), QString::number(kEdits)});
  const QString failure = RunPeersTogether(VELLO_FAVORITES_PEER, argument_lists, 300000);
  ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();

  XmlDoc doc;
  ASSERT_TRUE(doc.LoadFile(store.FilePath()));
  EXPECT_TRUE(doc.CheckIndex());
  const std::optional<FavoriteNode> tree = store.ReadTree();
  ASSERT_TRUE(tree);
  QSet<QString> root_favorites;
  QSet<QString> shared;
  QSet<QString> own_folders;
  for (const FavoriteNode& node : tree->children) {
    if (!node.is_folder) {
      root_favorites.insert(node.name);
    } else if (node.name == u"Shared") {
      for (const FavoriteNode& moved : node.children) shared.insert(moved.name + u'=' + moved.address);
    } else {
      own_folders.insert(node.name);
      EXPECT_TRUE(node.children.empty()) << node.name.toStdString();
    }
  }
  QSet<QString> expected_root;
  QSet<QString> expected_shared;
  QSet<QString> expected_folders;
  for (int k = 0; k < kProcesses; ++k) {
    expected_folders.insert(QStringLiteral("P%1").arg(k));
    // A group is five edits, so 500 edits give 100 groups per process. Each group leaves one
    // renamed favorite m<k>_<group> in "Shared". Only odd groups leave their root favorite
    // d<k>_<group>, because even groups delete theirs. Over four processes that is 400 entries in
    // "Shared" and 200 at the root.
    for (int group = 0; group < kEdits / 5; ++group) {
      const QString key = QStringLiteral("%1_%2").arg(k).arg(group);
      expected_shared.insert(u'm' + key + QStringLiteral("=http://m.example/") + key);
      if (group % 2 == 1) expected_root.insert(u'd' + key);
    }
  }
  EXPECT_EQ(own_folders, expected_folders);
  EXPECT_EQ(root_favorites, expected_root);
  EXPECT_EQ(shared, expected_shared);
}

}  // namespace
