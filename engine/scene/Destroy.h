#pragma once
// Destroying scene objects, and keeping them across scene loads.

class Component;
class GameObject;

// Destroys the object, its children and their components at the end of the frame; handles to them
// answer null at once.
void Destroy(GameObject* object);
void Destroy(Component* component);

// Keeps the object's whole tree (from its root) across scene loads.
void DontDestroyOnLoad(GameObject* object);
