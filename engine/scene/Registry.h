#pragma once
// The component registry: every component class registers its type name, factory, fields and
// callable operations in one static function,
//
//   static void Register(ClassBinder<CheckpointNote>& c) {
//       c.Field("note", &CheckpointNote::note);
//       c.Operation("Show", &CheckpointNote::Show);
//   }
//
// and app/ calls RegisterComponent<CheckpointNote>("CheckpointNote") once. Scene files, Invoke,
// authored events and the runner's `click` find classes, fields and operations through it.

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/scene/FieldCodec.h"

class Component;

// One serialised field of a component class.
struct FieldInfo {
    std::string name;
    std::function<void(Component&, const nlohmann::ordered_json&, LoadContext&)> read;  // from a file
    std::map<std::string, std::string> attributes;  // editor metadata ("ReadOnly", "URLValidation"...)

    FieldInfo& Attribute(std::string key, std::string value = {}) {
        attributes[std::move(key)] = std::move(value);
        return *this;
    }
};

// One operation callable by name, with no argument or one argument taken from JSON.
struct OperationInfo {
    std::string name;
    bool takesArgument = false;
    std::function<void(Component&, const nlohmann::ordered_json*)> call;  // argument may be null
};

class TypeInfo {
public:
    std::string name;
    std::type_index type{typeid(void)};
    std::function<std::unique_ptr<Component>()> create;
    bool overridesUpdate = true;  // the class has an Update of its own (it joins the update list)
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;

    const FieldInfo* FindField(std::string_view field) const;       // null if none
    const OperationInfo* FindOperation(std::string_view op) const;  // null if none
};

class Registry {
public:
    static TypeInfo& Add(std::string name, std::type_index type);  // replaces an earlier entry
    static const TypeInfo* Find(std::string_view name);            // null if not registered
    static const TypeInfo* Find(std::type_index type);             // null if not registered
};

template <class T>
class ClassBinder {
public:
    explicit ClassBinder(TypeInfo& info) : info_(info) {}

    template <class C, class M>
    FieldInfo& Field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        info_.fields.push_back(
            FieldInfo{name,
                      [member](Component& c, const nlohmann::ordered_json& v, LoadContext& ctx) {
                          FieldCodec<M>::Read(static_cast<T&>(c).*member, v, ctx);
                      },
                      {}});
        return info_.fields.back();
    }

    template <class C, class R>
    void Operation(std::string name, R (C::*op)()) {
        static_assert(std::is_base_of_v<C, T>);
        info_.operations.push_back(OperationInfo{
            name, false, [op](Component& c, const nlohmann::ordered_json*) { (static_cast<T&>(c).*op)(); }});
    }

    template <class C, class R, class A>
    void Operation(std::string name, R (C::*op)(A)) {
        static_assert(std::is_base_of_v<C, T>);
        using Arg = std::remove_cvref_t<A>;
        info_.operations.push_back(
            OperationInfo{name, true, [op, name](Component& c, const nlohmann::ordered_json* arg) {
                              Arg value{};
                              if (arg) {
                                  LoadContext ctx;
                                  ctx.field = name;
                                  FieldCodec<Arg>::Read(value, *arg, ctx);
                              }
                              (static_cast<T&>(c).*op)(value);
                          }});
    }

private:
    TypeInfo& info_;
};

template <class T>
void RegisterComponent(std::string name) {
    TypeInfo& info = Registry::Add(std::move(name), std::type_index(typeid(T)));
    info.create = [] { return std::make_unique<T>(); };
    info.overridesUpdate = kOverridesUpdate<T>;
    ClassBinder<T> binder(info);
    T::Register(binder);
}
