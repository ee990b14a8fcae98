// Change notifications: collecting what a commit changed, telling the other connections to the
// file, and delivering index sets to observers on their connection's thread.
#include "objectdb/Internal.hpp"

#include "dispatch/MainQueue.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>
#include <map>

namespace kartova::db {

NotificationToken::NotificationToken(std::shared_ptr<detail::Registration> registration)
    : registration_(std::move(registration)) {}

void NotificationToken::invalidate() {
    if (registration_) registration_->active = false;
    registration_.reset();
}

bool NotificationToken::isValid() const { return registration_ && registration_->active; }

namespace detail {

void ChangeSet::merge(const ChangeSet& other) {
    for (const auto& [name, changes] : other.tables) {
        auto& mine = tables[name];
        for (const auto& [row, props] : changes.modified) mine.modified[row].insert(props);
        mine.deleted.insert(changes.deleted.begin(), changes.deleted.end());
        for (auto row : changes.deleted) mine.modified.erase(row);
    }
}

CollectionChange diffRows(const std::vector<std::int64_t>& before, const std::vector<std::int64_t>& after,
                          const TableChanges* changes) {
    CollectionChange c;
    std::unordered_map<std::int64_t, std::size_t> oldIndex;
    oldIndex.reserve(before.size());
    for (std::size_t i = 0; i < before.size(); ++i) oldIndex.emplace(before[i], i);
    std::unordered_set<std::int64_t> afterSet(after.begin(), after.end());

    // Rows in both keep their place when they form the longest run in the old order; the others
    // moved and count as deleted and inserted.
    std::vector<std::size_t> newOfCommon, oldOfCommon;
    for (std::size_t j = 0; j < after.size(); ++j) {
        auto it = oldIndex.find(after[j]);
        if (it != oldIndex.end()) {
            newOfCommon.push_back(j);
            oldOfCommon.push_back(it->second);
        }
    }
    // Longest increasing subsequence of old positions (patience sorting with back links).
    std::vector<std::size_t> tails, tailIndex, parent(oldOfCommon.size(), SIZE_MAX);
    for (std::size_t k = 0; k < oldOfCommon.size(); ++k) {
        auto pos =
            static_cast<std::size_t>(std::lower_bound(tails.begin(), tails.end(), oldOfCommon[k]) - tails.begin());
        if (pos == tails.size()) {
            tails.push_back(oldOfCommon[k]);
            tailIndex.push_back(k);
        } else {
            tails[pos] = oldOfCommon[k];
            tailIndex[pos] = k;
        }
        if (pos > 0) parent[k] = tailIndex[pos - 1];
    }
    std::vector<bool> stays(oldOfCommon.size(), false);
    if (!tailIndex.empty()) {
        for (std::size_t k = tailIndex.back(); k != SIZE_MAX; k = parent[k]) stays[k] = true;
    }
    std::vector<bool> oldStays(before.size(), false);
    std::vector<bool> newStays(after.size(), false);
    for (std::size_t k = 0; k < oldOfCommon.size(); ++k) {
        if (stays[k]) {
            oldStays[oldOfCommon[k]] = true;
            newStays[newOfCommon[k]] = true;
        }
    }
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (!oldStays[i]) c.deletions.push_back(i);
    }
    for (std::size_t j = 0; j < after.size(); ++j) {
        if (!newStays[j]) {
            c.insertions.push_back(j);
        } else if (changes && changes->modified.count(after[j])) {
            c.modifications.push_back(j);
        }
    }
    return c;
}

// --- Publishing ----------------------------------------------------------------------------

void DatabaseImpl::scheduleDelivery() {
    mainThread = dispatch::isMainThread();
    if (!mainThread || deliveryScheduled) return;
    deliveryScheduled = true;
    std::weak_ptr<Database> weak = self_.weak_from_this();
    dispatch::DispatchQueue::main().async([weak] {
        if (auto db = weak.lock()) {
            db->impl().deliveryScheduled = false;
            db->impl().deliver();
        }
    });
}

NotificationToken DatabaseImpl::addRegistration(std::shared_ptr<Registration> registration) {
    assertOwner();
    // Record observers have no initial delivery: they hear of every commit from now on.
    if (registration->kind == Registration::Kind::object) registration->initialDelivered = true;
    registrations.push_back(registration);
    NotificationToken token(registration);
    scheduleDelivery();
    return token;
}

std::vector<std::int64_t> DatabaseImpl::snapshotOf(const Registration& r) {
    switch (r.kind) {
        case Registration::Kind::results:
            return r.results.state() ? r.results.state()->rowIds() : std::vector<std::int64_t>{};
        case Registration::Kind::list: {
            ObjectState& owner = *r.list.owner();
            ensureLoaded(owner);
            ListState& list = owner.list(r.list.propertyIndex());
            loadList(owner, r.list.propertyIndex(), list);
            if (r.list.property().type == PropertyType::linkList) return list.ids;
            std::vector<std::int64_t> positions = list.positions;
            return positions;
        }
        case Registration::Kind::object: return {r.object.state()->rowId};
    }
    return {};
}

void DatabaseImpl::deliverInitial(Registration& r) {
    r.snapshot = snapshotOf(r);
    r.initialDelivered = true;
    CollectionChange initial;
    initial.initial = true;
    if (r.kind == Registration::Kind::results && r.resultsCallback) r.resultsCallback(r.results, initial);
    if (r.kind == Registration::Kind::list && r.listCallback) r.listCallback(initial);
}

// A record counts as modified when a record it links to directly (link or list) was written.
void DatabaseImpl::addLinkedChanges(const ObjectSchema& schema, const ChangeSet& merged,
                                    const std::vector<std::int64_t>& rows, TableChanges& changes) {
    if (rows.empty()) return;
    std::unordered_set<std::int64_t> wanted(rows.begin(), rows.end());
    const auto& props = schema.properties();
    for (std::size_t i = 0; i < props.size(); ++i) {
        const Property& p = props[i];
        if (p.type != PropertyType::link && p.type != PropertyType::linkList) continue;
        const ObjectSchema* target = schemaFor(p.targetClass);
        if (!target) continue;
        auto it = merged.tables.find(target->className());
        if (it == merged.tables.end() || it->second.modified.empty()) continue;
        Json targets = Json::array();
        for (const auto& [row, _] : it->second.modified) targets.push_back(row);
        const std::string sql = p.type == PropertyType::link
                                    ? "SELECT _id FROM " + table(schema).table + " WHERE " + quoteIdentifier(p.name) +
                                          " IN (SELECT value FROM json_each(?1))"
                                    : "SELECT DISTINCT owner FROM " + listTableName(schema, p) +
                                          " WHERE value IN (SELECT value FROM json_each(?1))";
        Stmt q = connection.prepare(sql);
        q.bindText(1, targets.dump());
        while (q.step()) {
            std::int64_t owner = q.int64(0);
            if (wanted.count(owner)) changes.modified[owner].insert(static_cast<int>(i));
        }
    }
}

void DatabaseImpl::deliver() {
    assertOwner();
    inboxDeliveryPosted = false;
    {
        std::lock_guard lock(inboxMutex);
        if (!inbox.empty()) {
            undeliveredQueue.push_back({std::move(inbox), {}});
            inbox = {};
            ++version;  // other connections' commits are visible from here on
        }
    }
    auto queue = std::move(undeliveredQueue);
    undeliveredQueue.clear();
    std::erase_if(registrations, [](const std::weak_ptr<Registration>& w) {
        auto r = w.lock();
        return !r || !r->active;
    });
    auto current = registrations;  // callbacks may add or drop observers
    for (auto& weak : current) {
        auto r = weak.lock();
        if (!r || !r->active) continue;
        if (!r->initialDelivered) {
            deliverInitial(*r);
            continue;
        }
        if (queue.empty()) continue;
        ChangeSet merged;
        for (const auto& entry : queue) {
            if (std::find(entry.skipped.begin(), entry.skipped.end(), r.get()) == entry.skipped.end()) {
                merged.merge(entry.changes);
            }
        }
        if (merged.empty()) continue;
        if (r->kind == Registration::Kind::object) {
            ObjectState& s = *r->object.state();
            auto it = merged.tables.find(s.schema->className());
            if (it == merged.tables.end()) continue;
            bool exists = !s.invalidated && [&] {
                Stmt q = connection.prepare("SELECT 1 FROM " + table(*s.schema).table + " WHERE _id = ?1");
                q.bindInt(1, s.rowId);
                return q.step();
            }();
            if (!exists) {
                s.invalidated = true;
                r->active = false;
                ObjectChange change;
                change.deleted = true;
                if (r->objectCallback) r->objectCallback(change);
                continue;
            }
            auto row = it->second.modified.find(s.rowId);
            if (row == it->second.modified.end()) continue;
            ObjectChange change;
            for (int index : row->second.indexes())
                change.changedProperties.push_back(s.schema->properties()[static_cast<std::size_t>(index)].name);
            if (r->objectCallback) r->objectCallback(change);
            continue;
        }
        const ObjectSchema* elementSchema = nullptr;
        if (r->kind == Registration::Kind::results) {
            elementSchema = r->results.objectSchema();
        } else if (r->list.property().type == PropertyType::linkList) {
            elementSchema = schemaFor(r->list.property().targetClass);
        }
        std::vector<std::int64_t> after = snapshotOf(*r);
        TableChanges changes;
        if (elementSchema) {
            auto it = merged.tables.find(elementSchema->className());
            if (it != merged.tables.end()) changes = it->second;
            addLinkedChanges(*elementSchema, merged, after, changes);
        }
        CollectionChange change = diffRows(r->snapshot, after, &changes);
        r->snapshot = std::move(after);
        if (change.empty()) continue;
        if (r->kind == Registration::Kind::results && r->resultsCallback) r->resultsCallback(r->results, change);
        if (r->kind == Registration::Kind::list && r->listCallback) r->listCallback(change);
    }
}

void DatabaseImpl::publish(const ChangeSet& changes) {
    if (changes.empty()) return;
    std::vector<std::shared_ptr<Database>> others;
    {
        std::lock_guard lock(fileRegistryMutex());
        auto& list = fileConnections()[path];
        for (auto& weak : list) {
            auto db = weak.lock();
            if (db && db.get() != &self_) others.push_back(std::move(db));
        }
    }
    for (auto& other : others) {
        DatabaseImpl& o = other->impl();
        {
            std::lock_guard lock(o.inboxMutex);
            o.inbox.merge(changes);
        }
        if (o.mainThread && !o.inboxDeliveryPosted.exchange(true)) {
            std::weak_ptr<Database> weak = other;
            dispatch::DispatchQueue::main().async([weak] {
                if (auto db = weak.lock()) db->impl().deliver();
            });
        }
    }
}

}  // namespace detail

}  // namespace kartova::db
