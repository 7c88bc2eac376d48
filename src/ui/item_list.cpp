// Item lists: a "/"-separated string cut into numbered items.
#include <algorithm>
#include <cstring>
#include <new>

#include "ui/menu.h"

namespace {
int append_item(ItemList* list, const char* piece, int width) {
    const int pieceLength = std::strlen(piece);
    if (width == 0) width = pieceLength;
    // Lengths are kept in a byte: anything longer than 255 stays recognisably too wide for a menu.
    const int length = std::min({width, pieceLength, 255});
    MenuItem* item = new (std::nothrow) MenuItem{};
    char* text = new (std::nothrow) char[length + 1];
    if (!item || !text) {
        delete item;
        delete[] text;
        return 0;
    }
    std::memcpy(text, piece, length);
    text[length] = '\0';
    item->number = list->count + 1;
    item->width = std::min(width, 255);
    item->length = length;
    item->text = text;
    if (list->last)
        list->last->next = item;
    else
        list->first = item;
    list->last = item;
    ++list->count;
    list->longest = std::max<int16_t>(list->longest, length);
    return 1;
}
} // namespace

ItemList* build_item_list(char* text, int width) {
    ItemList* list = new (std::nothrow) ItemList{};
    if (!list) return nullptr;
    char* start = text;
    for (char* c = text;; ++c) {
        if (*c == '/') {
            *c = '\0';
            const int made = append_item(list, start, width);
            *c = '/';
            if (!made) break;
            start = c + 1;
        } else if (*c == '\0') {
            if (*start == '\0' || append_item(list, start, width)) return list;
            break;
        }
    }
    free_item_list(list);
    return nullptr;
}

void free_item_list(ItemList* list) {
    MenuItem* item = list->first;
    delete list;
    while (item) {
        MenuItem* next = item->next;
        delete[] item->text;
        delete item;
        item = next;
    }
}
