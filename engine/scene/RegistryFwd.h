#pragma once
// The component registry's names without its machinery: a component header that only declares
//
//   static void Register(ClassBinder<X>& c);
//
// includes this, and its .cpp, which fills the binder, includes engine/scene/Registry.h (that one
// brings nlohmann/json and the field codecs).

template <class T>
class ClassBinder;
class Registry;
class TypeInfo;
struct FieldInfo;
struct OperationInfo;
