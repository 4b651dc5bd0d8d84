#pragma once
// Marker attributes for the authoring inspector. They carry data only and are kept as a field's
// registry metadata, e.g.
//
//   URLValidationAttribute("Invalid URL. Please provide a valid URL.").ApplyTo(c.Field("url", &T::url));
//
// The inspector that reads them belongs to the authoring tool.

#include <string>
#include <utility>

#include "engine/scene/Registry.h"

// The member is shown but cannot be edited.
struct ReadOnlyAttribute {
    static constexpr const char* key = "ReadOnly";  // the registry attribute key

    // Marks the field.
    void ApplyTo(FieldInfo& field) const { field.Attribute(key); }
};

// The member must hold a web address that answers (URLValidator::CheckURLExists is the check).
struct URLValidationAttribute {
    static constexpr const char* key = "URLValidation";  // the registry attribute key
    std::string errorMessage;                            // shown when the address does not answer

    // The attribute with the message the inspector shows on failure.
    explicit URLValidationAttribute(std::string errorMessage) : errorMessage(std::move(errorMessage)) {}
    // Marks the field; the attribute's value is the message.
    void ApplyTo(FieldInfo& field) const { field.Attribute(key, errorMessage); }
};

// A help box above the member; no member carries it yet.
struct HelpBoxAttribute {
    static constexpr const char* key = "HelpBox";  // the registry attribute key

    // Marks the field.
    void ApplyTo(FieldInfo& field) const { field.Attribute(key); }
};
