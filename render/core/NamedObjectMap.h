#pragma once

#include <QString>

#include <map>
#include <memory>

namespace VexaRender {

// The name → object map every render pool publishes its objects through.
// Ordered by name (case-sensitive); touches no OpenGL.
template <typename T>
class NamedObjectMap
{
public:
    // Stores the object, replacing one already under the name; answers the
    // entry count after the call minus one.
    int Add(const QString& name, std::shared_ptr<T> object)
    {
        m_objects[name] = std::move(object);
        return Count() - 1;
    }
    // Erases the first entry, in name order, holding this object.
    bool RemoveObject(const std::shared_ptr<T>& object)
    {
        for (auto it = m_objects.begin(); it != m_objects.end(); ++it) {
            if (it->second == object) {
                m_objects.erase(it);
                return true;
            }
        }
        return false;
    }
    bool RemoveByName(const QString& name) { return m_objects.erase(name) > 0; }
    std::shared_ptr<T> Get(const QString& name) const
    {
        const auto found = m_objects.find(name);
        return found == m_objects.end() ? nullptr : found->second;
    }
    int Count() const { return static_cast<int>(m_objects.size()); }
    void Clear() { m_objects.clear(); }

private:
    std::map<QString, std::shared_ptr<T>> m_objects;
};

} // namespace VexaRender
