// The favorites store at 10,000 favorites in 500 folders, titles with
// Chinese text and "&": each change as the user makes it (lock, load, edit,
// atomic save), the walk that fills a menu, and the import of a bookmark
// file of the same size.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include "favorites/BookmarkHtml.h"
#include "favorites/FavoritesExchange.h"
#include "favorites/FavoritesStore.h"

namespace {

// Five hundred folders of 20 favorites each give the 10,000 favorites that BM_ReadTree checks for.
constexpr int kFolders = 500;
constexpr int kPerFolder = 20;

// Every title carries both its folder number and its own number, so no two favorites in the tree
// share a name. The "&" and "<" in titles and the "&" in query strings are there to exercise
// escaping. The same tree seeds the shared store and the bookmark file that BM_ImportBookmarkFile
// reads.
FavoriteNode Generate() {
  FavoriteNode root = FavoriteNode::Folder({});
  for (int f = 0; f < kFolders; ++f) {
    FavoriteNode folder = FavoriteNode::Folder(QStringLiteral("文件夹 %1 & 分类").arg(f));
    for (int i = 0; i < kPerFolder; ++i) {
      folder.children.push_back(FavoriteNode::Favorite(QStringLiteral("新闻标题 %1 & 热点 <%2>").arg(i).arg(f),
                                                       QStringLiteral("http://site%1.example.com/news/%2?a=1&b=2").arg(f).arg(i)));
    }
    root.children.push_back(std::move(folder));
  }
  return root;
}

// A files folder holding the generated tree, made once.
class Fixture {
 public:
  // The initializer can use dir_.path() because dir_ is declared first and so is built before
  // store_.
  Fixture() : store_(dir_.path(), FavoritesTree::kLocal) {
    store_.EnsureLocalStore();
    store_.FillNewStore(Generate());
  }
  FavoritesStore& Store() { return store_; }
  // Paths are joined with backslashes and must match the titles Generate used. For example,
  // Folder(3) ends in "\文件夹 3 & 分类".
  QString Folder(int f) const { return store_.RootPath() + QStringLiteral("\\文件夹 %1 & 分类").arg(f); }
  // The favorite number comes before the folder number in the title. So Favorite(300, 10) ends in
  // "\新闻标题 10 & 热点 <300>.url".
  QString Favorite(int f, int i) const {
    return Folder(f) + QStringLiteral("\\新闻标题 %1 & 热点 <%2>.url").arg(i).arg(f);
  }

 private:
  // Members are destroyed in reverse order, so store_ goes before the temporary folder is removed.
  QTemporaryDir dir_;
  FavoritesStore store_;
};

// The fixture is built on first use and shared by every benchmark that follows, so each benchmark
// below puts back what it changed.
Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void BM_AddFavorite(benchmark::State& state) {
  Fixture& f = Shared();
  const QString folder = f.Folder(kFolders / 2);
  int n = 0;
  for (auto _ : state) {
    if (!f.Store().AddFavorite(folder, QStringLiteral("新加 & %1").arg(n), QStringLiteral("http://new.example/%1").arg(n)))
      state.SkipWithError("add failed");
    ++n;
    // Only the add is timed; the untimed delete keeps the folder at its generated 20 favorites.
    state.PauseTiming();
    // n was already incremented, so n - 1 names the favorite added in this iteration.
    f.Store().DeleteFavorite(folder + QStringLiteral("\\新加 & %1.url").arg(n - 1));
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AddFavorite)->Unit(benchmark::kMillisecond);

void BM_ModifyFavorite(benchmark::State& state) {
  Fixture& f = Shared();
  QString path = f.Favorite(300, 10);
  int n = 0;
  for (auto _ : state) {
    const QString title = QStringLiteral("改名 & %1").arg(n++);
    if (!f.Store().ModifyFavorite(path, title, QStringLiteral("http://changed.example/"))) state.SkipWithError("modify failed");
    // The file name follows the title, so the next rename must start from the name just given.
    path = f.Folder(300) + u'\\' + title + QStringLiteral(".url");
  }
  // Each run starts from the generated file.
  f.Store().ModifyFavorite(path, QStringLiteral("新闻标题 10 & 热点 <300>"), {});
}
BENCHMARK(BM_ModifyFavorite)->Unit(benchmark::kMillisecond);

void BM_DeleteFavorite(benchmark::State& state) {
  Fixture& f = Shared();
  const QString folder = f.Folder(100);
  for (auto _ : state) {
    state.PauseTiming();
    // The add is untimed, so each timed delete finds an existing favorite.
    f.Store().AddFavorite(folder, QStringLiteral("待删 & 除"), QStringLiteral("http://delete.example/"));
    state.ResumeTiming();
    if (!f.Store().DeleteFavorite(folder + QStringLiteral("\\待删 & 除.url"))) state.SkipWithError("delete failed");
  }
}
BENCHMARK(BM_DeleteFavorite)->Unit(benchmark::kMillisecond);

void BM_MoveFavorite(benchmark::State& state) {
  Fixture& f = Shared();
  const QString title = QStringLiteral("\\新闻标题 5 & 热点 <10>.url");
  bool there = false;
  for (auto _ : state) {
    // `there` tracks which folder now holds the favorite, so each iteration moves it back the
    // other way.
    const QString from = f.Folder(there ? 450 : 10);
    const QString to = f.Folder(there ? 10 : 450);
    if (!f.Store().MoveFavorite(from + title, to, 3)) state.SkipWithError("move failed");
    there = !there;
  }
  // After an odd number of iterations the favorite sits in folder 450, and this call returns it to
  // folder 10.
  if (there) f.Store().MoveFavorite(f.Folder(450) + title, f.Folder(10), 3);
}
BENCHMARK(BM_MoveFavorite)->Unit(benchmark::kMillisecond);

void BM_ReadTree(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) {
    const std::optional<FavoriteNode> tree = f.Store().ReadTree();
    if (!tree || tree->FavoriteCount() < kFolders * kPerFolder) state.SkipWithError("walk failed");
  }
}
BENCHMARK(BM_ReadTree)->Unit(benchmark::kMillisecond);

void BM_ImportBookmarkFile(benchmark::State& state) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("bookmarks.htm"));
  {
    QFile out(file);
    out.open(QIODevice::WriteOnly);
    out.write(bookmarkhtml::Write(Generate()));
  }
  // The import goes into its own empty store, so repeated imports never touch the shared tree.
  FavoritesStore store(dir.path(), FavoritesTree::kLocal);
  store.EnsureLocalStore();
  store.FillNewStore(FavoriteNode::Folder({}));
  for (auto _ : state) {
    const favexchange::ImportResult result =
        favexchange::ImportFile(file, favexchange::FileKind::kBookmarkHtml, store, true);
    if (result.status != favexchange::ImportStatus::kImported) state.SkipWithError("import failed");
  }
}
BENCHMARK(BM_ImportBookmarkFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
