#pragma once

namespace kartova {

/// The contacts API layer. Its operations and its `Default...` implementation come with that
/// layer; until then the slot of the API customization layer is empty.
class ContactsAPILayerProtocol {
public:
    virtual ~ContactsAPILayerProtocol() = default;
};

}  // namespace kartova
