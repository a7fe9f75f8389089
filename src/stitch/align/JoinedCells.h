#pragma once

#include <utility>
#include <vector>

// Whether the links (pairs of indices below count) join every index marked
// in `involved` into one group; true when none is marked.
inline bool JoinsAll(int count, const std::vector<std::pair<int, int>>& links, const std::vector<bool>& involved)
{
    std::vector<int> parent(static_cast<size_t>(count > 0 ? count : 0));
    for (int i = 0; i < count; ++i)
        parent[size_t(i)] = i;
    auto root = [&parent](int i) {
        while (parent[size_t(i)] != i)
            i = parent[size_t(i)] = parent[size_t(parent[size_t(i)])];
        return i;
    };
    for (const std::pair<int, int>& link : links)
        parent[size_t(root(link.first))] = root(link.second);
    int first = -1;
    for (int i = 0; i < count && i < int(involved.size()); ++i)
        if (involved[size_t(i)]) {
            if (first < 0)
                first = root(i);
            else if (root(i) != first)
                return false;
        }
    return true;
}
