#pragma once
// One of the battle's object lists: a growable array of pointers that keeps
// the order of insertion and closes gaps keeping it. The listed classes are
// only declared where the lists are, so a list that owns its objects is
// given the deleter of its element type by the code that appends to it
// (compiled where the class is complete, see DestroyListed); moving an object to another list of its kind carries the
// deleter along. View lists never delete.
#include <algorithm>
#include <cassert>
#include <cstddef>
#include <vector>

template <class T>
class BattleList {
public:
    using Deleter = void (*)(T*);

    bool Contains(const T* object) const { return std::find(items_.begin(), items_.end(), object) != items_.end(); }
    // Appends without a membership test.
    void Append(T* object, Deleter deleter = nullptr) {
        if (deleter != nullptr) deleter_ = deleter;
        items_.push_back(object);
    }
    // Appends unless the object is already listed; true when it was appended.
    bool AppendUnique(T* object, Deleter deleter = nullptr) {
        if (Contains(object)) return false;
        Append(object, deleter);
        return true;
    }
    // Takes the object out, keeping the order of the rest; true when it was there.
    bool Remove(const T* object) {
        const auto at = std::find(items_.begin(), items_.end(), object);
        if (at == items_.end()) return false;
        items_.erase(at);
        return true;
    }
    // Deletes every object from the last entry to the first and empties the
    // list. An object's destructor may take itself out of this list or
    // others meanwhile.
    void DeleteAll() {
        while (!items_.empty()) {
            T* object = items_.back();
            items_.pop_back();
            assert(deleter_ != nullptr);
            if (deleter_ != nullptr) deleter_(object);
        }
    }
    // Takes entry i out: the last entry takes its place (the order of the
    // rest is not kept).
    void MoveLastInto(std::size_t i) {
        items_[i] = items_.back();
        items_.pop_back();
    }
    void Clear() { items_.clear(); }
    // For lists of a class complete in the battle's own code.
    void SetDeleter(Deleter deleter) { deleter_ = deleter; }

    Deleter GetDeleter() const { return deleter_; }
    std::size_t Size() const { return items_.size(); }
    bool Empty() const { return items_.empty(); }
    T* operator[](std::size_t i) const { return items_[i]; }
    typename std::vector<T*>::const_iterator begin() const { return items_.begin(); }
    typename std::vector<T*>::const_iterator end() const { return items_.end(); }
    // A copy of the entries, for walks during which receivers may leave the list.
    std::vector<T*> Snapshot() const { return items_; }

private:
    std::vector<T*> items_;
    Deleter deleter_ = nullptr;
};

// The deleter of an owning list, instantiated where the class is complete.
template <class T>
void DestroyListed(T* object) {
    delete object;
}

// The activation rule shared by every kind with an active and a removed
// list. Active: nothing when already active, else appended to the active list
// and taken out of the removed one. Inactive: nothing when already removed,
// else taken out of the active list and appended to the removed one. The
// deleter follows the object. Answers true when the object became removed
// (the caller then sends its kind's notice).
template <class T>
bool MoveBetweenLists(bool active, T* object, BattleList<T>& activeList, BattleList<T>& removedList) {
    if (active) {
        if (activeList.Contains(object)) return false;
        activeList.Append(object, removedList.GetDeleter());
        removedList.Remove(object);
        return false;
    }
    if (removedList.Contains(object)) return false;
    activeList.Remove(object);
    removedList.Append(object, activeList.GetDeleter());
    return true;
}
