#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace kartova::db {

/// What changed in an observed result or list between two deliveries. Deletions are indexes in
/// the old collection; insertions and modifications are indexes in the new one. A record that
/// moved is reported as a deletion and an insertion. The first delivery has `initial` set and
/// empty index sets.
struct CollectionChange {
    bool initial = false;
    std::vector<std::size_t> deletions;
    std::vector<std::size_t> insertions;
    std::vector<std::size_t> modifications;

    bool empty() const { return deletions.empty() && insertions.empty() && modifications.empty(); }
};

/// A change of one observed record: its deletion, or the names of the properties written.
struct ObjectChange {
    bool deleted = false;
    std::vector<std::string> changedProperties;
};

namespace detail {
struct Registration;
}

/// Keeps an observer registered. Delivery stops on invalidate() or when the last copy of the
/// token is destroyed. Tokens are also handed to a commit to skip their observers.
class NotificationToken {
public:
    NotificationToken() = default;
    explicit NotificationToken(std::shared_ptr<detail::Registration> registration);
    void invalidate();
    bool isValid() const;
    const detail::Registration* registration() const { return registration_.get(); }

private:
    std::shared_ptr<detail::Registration> registration_;
};

}  // namespace kartova::db
