"""UI template pieces shared by the art scripts: rectangles, images, texts and object nodes as the template
reader takes them."""


def rect(**fields):
    return {"type": "RectTransform", "fields": fields}


def at(anchor, pos, size, pivot=None):
    f = {"anchorMin": anchor, "anchorMax": anchor, "anchoredPosition": pos, "sizeDelta": size}
    if pivot:
        f["pivot"] = pivot
    return rect(**f)


def fill():
    return rect(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0])


def image(color, radius=0, ray=False, **extra):
    f = {"color": color, "raycastTarget": ray}
    if radius:
        f["cornerRadius"] = radius
    f.update(extra)
    return {"type": "Image", "fields": f}


def text(value, size, color="#ffffff", align="MiddleCenter"):
    return {"type": "Text", "fields": {"text": value, "fontSize": size, "color": color, "alignment": align,
                                        "horizontalOverflow": "Overflow", "verticalOverflow": "Overflow",
                                        "raycastTarget": False}}


def node(name, components, children=None, active=True, rotation=None):
    n = {"name": name, "components": components}
    if children:
        n["children"] = children
    if not active:
        n["active"] = False
    if rotation is not None:
        n["rotation"] = rotation
    return n
