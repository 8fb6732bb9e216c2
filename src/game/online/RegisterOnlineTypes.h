#pragma once
// The online screens' components and their template fields.
namespace qe {
class TypeRegistry;
}

void RegisterOnlineTypes(qe::TypeRegistry& types);
