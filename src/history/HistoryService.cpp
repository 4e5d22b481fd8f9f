#include "history/HistoryService.h"

#include <QCoreApplication>
#include <QMutex>
#include <memory>
#include <variant>
#include <vector>

#include "history/HistoryListener.h"
#include "history/HistoryStore.h"

namespace {

// What a save changed, address by address, to be replayed on the index.
using IndexChange = std::variant<HistoryEntry, QString>;

class ChangeCollector : public HistoryListener {
 public:
  void HistoryChanged(const HistoryEntry& latest) override { changes.emplace_back(latest); }
  void HistoryGone(const QString& address) override { changes.emplace_back(address); }

  std::vector<IndexChange> changes;
};

}  // namespace

class HistoryService::Worker : public QObject {
 public:
  explicit Worker(const QString& files_folder) : store_(files_folder) { store_.SetListener(&collector_); }

  std::shared_ptr<HistoryIndex> BuildIndex() const {
    auto index = std::make_shared<HistoryIndex>();
    index->Reset(store_.Entries());
    return index;
  }

  // True when the queue was empty, so that a write has to be asked for.
  bool Queue(HistoryStore::Visit visit) {
    QMutexLocker lock(&mutex_);
    queued_.append(std::move(visit));
    return queued_.size() == 1;
  }

  // Everything queued so far goes into one write: a large file is read and
  // saved once however many visits waited for it.
  std::vector<IndexChange> AddQueued() {
    QList<HistoryStore::Visit> visits;
    {
      QMutexLocker lock(&mutex_);
      visits.swap(queued_);
    }
    collector_.changes.clear();
    store_.AddVisits(visits);
    return std::move(collector_.changes);
  }

 private:
  HistoryStore store_;
  ChangeCollector collector_;
  QMutex mutex_;
  QList<HistoryStore::Visit> queued_;
};

HistoryService::HistoryService(const QString& files_folder, QObject* parent)
    : QObject(parent), worker_(new Worker(files_folder)) {
  thread_.setObjectName(QStringLiteral("History"));
  worker_->moveToThread(&thread_);
  thread_.start(QThread::LowPriority);
  // A large file takes long to read and index: neither happens here.
  QMetaObject::invokeMethod(worker_, [this] {
    std::shared_ptr<HistoryIndex> built = worker_->BuildIndex();
    QMetaObject::invokeMethod(this, [this, built] {
      index_ = std::move(*built);
      loaded_ = true;
      emit Loaded();
    });
  });
}

HistoryService::~HistoryService() {
  // Queued after every write asked for, so none is lost.
  QMetaObject::invokeMethod(worker_, [] { QThread::currentThread()->quit(); });
  thread_.wait();
  delete worker_;
}

void HistoryService::Record(const QString& title, const QString& address) {
  if (address.isEmpty() || !worker_->Queue({title, address, QDateTime::currentDateTime()})) return;
  QMetaObject::invokeMethod(worker_, [this] {
    auto changes = std::make_shared<std::vector<IndexChange>>(worker_->AddQueued());
    if (changes->empty()) return;
    QMetaObject::invokeMethod(this, [this, changes] {
      for (const IndexChange& change : *changes) {
        if (const auto* entry = std::get_if<HistoryEntry>(&change)) index_.HistoryChanged(*entry);
        else index_.HistoryGone(std::get<QString>(change));
      }
      emit Changed();
    });
  });
}

void HistoryService::Flush() {
  QMetaObject::invokeMethod(worker_, [] {}, Qt::BlockingQueuedConnection);
  // The worker's answers are queued here now; take them in.
  QCoreApplication::sendPostedEvents(this);
}
