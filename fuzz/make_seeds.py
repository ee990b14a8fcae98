#!/usr/bin/env python3
"""Writes the seed corpus of each harness under fuzz/corpus/: inputs shaped like the tests'
fixtures, and the inputs that once broke a parser. Run from anywhere; rewrites the folders."""
import json
import pathlib
import plistlib
import shutil
import struct
import zlib

FUZZ = pathlib.Path(__file__).resolve().parent
ROOT = FUZZ.parent
CORPUS = FUZZ / "corpus"


def write(harness, name, data):
    folder = CORPUS / harness
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data if isinstance(data, bytes) else data.encode())


def predicate_seeds():
    texts = [
        "productId == 'p1'", "name CONTAINS[cd] 'creme' AND active == YES",
        "price BETWEEN {1, 5} OR rank IN {1, 2}", "ANY variants.promotions.promotionId == 'A'",
        "ALL variants.price > 1", "NONE keywords == 'fresh'", "keywords.@count > 0",
        "SUBQUERY(variants, $v, $v.price > 1 AND $v.barcode == nil).@count > 0",
        "category == %@\0\x0e", "%K == %@\0\x07\x06", "price == %f\0\x04", "rank IN %@\0\x09",
        "price BETWEEN %@\0\x0a", "name LIKE[c] 'm*k?'", "NOT (name BEGINSWITH 'M' || name ENDSWITH 'e')",
        "category.name == 'Dairy'", "variants.@count == 1", "created > %@\0\x05",
        # Integer formats with NaN and with a date.
        "price == %d\0\x00", "rank == %d\0\x05", "rank == %i\0\x01", "rank == %u\0\x02",
        # Deep nesting and long chains.
        "NOT " * 20 + "active == true",
        " OR ".join("productId == 'p%d'" % i for i in range(100)),
        " AND ".join("rank >= %d" % (i % 3 - 3) for i in range(100)),
        "(" * 40 + "active == true" + ")" * 40,
    ]
    for i, text in enumerate(texts):
        write("predicate", "seed-%02d" % i, text)


def json_seeds():
    fixtures = ROOT / "tools" / "demo-backend" / "fixtures"
    for path in [fixtures / "platforms.json", fixtures / "brenmoor-platform-config.json",
                 fixtures / "files" / "Languages" / "Standard-en.json", fixtures / "files" / "Themes" / "Kartova.json"]:
        write("json", path.name, path.read_bytes())
    for i, text in enumerate(['{"a": [1, 2.5e3, -0, true, null, "\\u00e9\\ud83d\\ude00"]}', "[]", '{"unterminated": [1,',
                              '{"a":1,}', "[" * 200 + "]" * 200, '"\\ud800"', "1e999",
                              # Past the nesting limit, and at it.
                              '{"x": ' + "[" * 52000 + "]" * 52000 + "}", "[" * 256 + "]" * 256]):
        write("json", "seed-%02d" % i, text)


def csv_seeds():
    texts = [
        "shelfId,name,action\n1,Front,insert\n2,\"Back, left\",update\n3,,delete\n",
        "itemId,title,action\nx,\"say \"\"hi\"\"\",insert\ny,\"two\nlines\",insert\n",
        "categoryId,childId,action\nroot,kid,insert\n",
        "a,b\n1\n1,2,3\n", "", "\n\n", "a,\"b\n", "\xef\xbb\xbfid\n\xff\n",
    ]
    for i, text in enumerate(texts):
        write("csv", "seed-%02d" % i, text)


def delta_seeds():
    files = [
        ("Product", "productId,productName,productSortPrice,productIsActive,action\n"
                    "p1,Milk,1.5,true,insert\np2,Bread,2,false,insert\np1,,,,delete\n"),
        ("Categories", "categoryId,categoryName,action\nroot,Root,insert\nkid,Kid,insert\n"),
        ("Categories_categoryChildren", "categoryId,childId,action\nroot,kid,insert\nroot,kid,delete\n"),
        ("ProductVariant", "productVariantId,productVariantInventoryPrice,action\nv1,notanumber,insert\n"),
        ("Store", "storeId,action\n,insert\n"),
        ("Product", "productId,action\n\"p\n1\",update\n"),
    ]
    for i, (name, text) in enumerate(files):
        write("delta", "seed-%02d" % i, name + "\n" + text)


def plist_seeds():
    for path in sorted((ROOT / "host" / "Resources").glob("*.plist")):
        write("plist", path.name, path.read_bytes())
    write("plist", "binary.plist", plistlib.dumps({"title": "Fresh", "n": -5, "when": 1.5, "data": b"\0\xff",
                                                   "list": [True, {"k": "v"}]}, fmt=plistlib.FMT_BINARY))
    # A raw NUL byte inside a string.
    write("plist", "nul-in-string", b"<dict><key></key><string>\x00</string></dict>")
    # A NUL byte inside a key of a binary list (a UTF-16 key, so the NUL survives reading).
    write("plist", "binary-nul-in-key", plistlib.dumps({"\u00e9\x00": "x"}, fmt=plistlib.FMT_BINARY))
    write("plist", "not-a-plist", "not a property list")


def deflate(data):
    c = zlib.compressobj(9, zlib.DEFLATED, -15)
    return c.compress(data) + c.flush()


def make_zip(entries):
    """entries: (name, stored bytes, method, declared size, crc)."""
    out, central = b"", b""
    for name, stored, method, declared, crc in entries:
        offset = len(out)
        size32 = min(declared, 0xFFFFFFFF)
        out += struct.pack("<IHHHHHIIIHH", 0x04034B50, 20, 0, method, 0, 0, crc, len(stored), size32, len(name), 0)
        out += name + stored
        central += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 20, 20, 0, method, 0, 0, crc, len(stored), size32,
                               len(name), 0, 0, 0, 0, 0, offset) + name
    end = struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, len(entries), len(entries), len(central), len(out), 0)
    return out + central + end


def entry(name, data, method=0, declared=None, crc=None):
    stored = data if method == 0 else deflate(data)
    return (name.encode(), stored, method, len(data) if declared is None else declared,
            zlib.crc32(data) if crc is None else crc)


def zip_seeds():
    write("zip", "catalogue.zip", make_zip([entry("Product.csv", b"productId,action\np1,insert\n", 8),
                                            entry("links/", b""), entry("links/Item.csv", b"itemId\nx\n", 8)]))
    write("zip", "staging-name.zip", make_zip([entry("Product.csv", b"new"), entry(".unzipping", b"file")]))
    write("zip", "staging-folder.zip", make_zip([entry(".unzipping/x", b"inside"), entry("Product.csv", b"new")]))
    write("zip", "escape.zip", make_zip([entry("Product.csv", b"new"), entry("a/../../x", b"evil")]))
    # Declared sizes larger than the data: wrong checksum, and 0xFFFFFFFF for 10 bytes.
    write("zip", "short-entry.zip", make_zip([entry("Product.csv", b"x" * 1000, declared=2000, crc=12345)]))
    write("zip", "huge-declared.zip", make_zip([entry("Product.csv", b"0123456789", declared=0xFFFFFFFF, crc=0)]))
    # 8 MiB of zeros in a few kilobytes: past the harness's per-entry limit.
    write("zip", "zeros.zip", make_zip([entry("Product.csv", bytes(8 << 20), 8)]))
    write("zip", "empty.zip", make_zip([]))


def url_seeds():
    links = ["https://shop.example/homepage/shelf?category=4", "https://shop.example/link/shelf/open/product/123",
             "kartova://shelf?product=1,2,3&category=", "kartova://shelf?product=%zz", "kartova://homepage/12/3",
             "kartova://homepage/-4/+5", "kartova://homepage/99999999999/1", "/images/a b.png", "//host/x#a#b",
             "mailto:x@y", "kartova://shelf?category=7#frag", ""]
    for i, link in enumerate(links):
        write("url", "seed-%02d" % i, link)


def html_seeds():
    texts = ['x<html><p>A <b>bold</b> &amp; <font color="#ff0000">red</font><img src="http://images.invalid/a.png">'
             "<script>alert(1)</script></p>", "<html><b", "a<html>", "<HTML><b>no</b>",
             "<html>&#x263A;&#0;&#99999999;&unknown;<br/><div>d</div><font color=\"#zz\">c</font>",
             "<html>" + "<b><i>" * 200 + "deep",
             # Malformed UTF-8 between words: laid out and measured as U+FFFD.
             "<html><font color=#>c</font>",
             b"<html><b>\xff\xfe\xc3 word \xe2\x82 \xf0\x9f\x98 \xed\xa0\x80</b>"]
    for i, text in enumerate(texts):
        write("html", "seed-%02d" % i, text)


FIXTURES = ROOT / "tools" / "demo-backend" / "fixtures"


def platform_config():
    return json.loads((FIXTURES / "brenmoor-platform-config.json").read_text())


def homepage_seeds():
    config = platform_config()
    write("homepage", "brenmoor-homepage.json", json.dumps({"homepage": config["homepage"]}))
    write("homepage", "video-banner-script.json", json.dumps({"homepage": [
        {"id": "v", "sectionType": "video_banners", "sectionData": {"auto_play": "true", "data": [
            {"video_id": "x</script><script>alert(1)</script>", "link": ""}]}}]}))
    # Deep nesting in a member nobody reads.
    write("homepage", "deep-ignored-member.json",
          '{"homepage": [], "ignored": ' + "[" * 52000 + "]" * 52000 + "}")
    write("homepage", "not-a-list.json", '{"homepage": {"id": 1}}')


def orders_seeds():
    order = {"orderId": "1001", "externalOrderId": "EXT-7-1001", "orderStatusName": "NEW", "rate": 0,
             "isEditAvailable": True, "createdAt": "Sat Dec 19 10:15:00 UTC 2026", "cartId": 42,
             "deliveryInfo": {"method": "address", "address": {"city": "Haifa", "street": "Herzl", "house": "5"}},
             "paymentInfo": {"cardId": 3},
             "products": [{"productId": "p1", "quantity": 2, "unitPrice": "4.90", "totalPrice": "9.80",
                           "totalPriceBeforeDiscount": "9.80", "isAvailable": True}],
             "summaryPrice": {"canPurchase": True, "delivery": "15.00", "discount": "0.00", "minimum": "100.00",
                              "totalPrice": "9.80", "totalPriceBeforeDiscount": "9.80", "finalPrice": "24.80"}}
    write("orders", "order.json", json.dumps(order))
    write("orders", "history.json", json.dumps([order, dict(order, orderId="1002", orderStatusName="CANCELED")]))
    write("orders", "time-slots.json", json.dumps([{"id": "s1", "startTime": 1766138400, "endTime": 1766145600,
                                                    "available": True, "price": "15.00"}]))
    # Start texts without padded figures: as text, 8:00 once came after 10:00 and the year 10000
    # before 2031.
    write("orders", "time-slots-unpadded.json", json.dumps([
        {"slotId": "a", "startTime": "2031-05-06 10:00:00"}, {"slotId": "b", "startTime": "2031-05-06 8:00:00"},
        {"slotId": "c", "startTime": "10000-01-01 00:00:00"}, {"slotId": "d", "startTime": "2031-9-30 07:00:00"},
        {"slotId": "e", "startTime": "2031-10-01 07:00:00"}, {"slotId": "f", "startTime": "2031-05-06 08:00:00"}]))
    # Integer fields beyond 64 bits.
    write("orders", "rate-1e19.json", json.dumps(dict(order, rate=1e19)))
    write("orders", "rate-uint64.json", json.dumps(order).replace('"rate": 0', '"rate": 18446744073709551615'))
    write("orders", "rate-1e400.json", json.dumps(order).replace('"rate": 0', '"rate": -1e400'))
    # Re-order counts past what a basket line holds.
    write("orders", "available-1e19.json", json.dumps(dict(order, products=[
        dict(order["products"][0], availableQuantity="1e19"), dict(order["products"][0], productId="p2", availableQuantity="3")])))


def push_seeds():
    payload = {"type": "kartova.cart.product.changed",
               "cart": json.dumps({"name": "Home", "status": "cart", "cartId": 42}),
               "performer": json.dumps({"avatar": None, "mobilePhone": "+972541234567", "userId": 7, "firstName": "Noa"}),
               "product": json.dumps({"productId": "p1", "quantity": "3"}), "messageId": 99,
               "aps": {"alert": {"title": "Home", "body": "Noa added milk"}}}
    write("push", "product-changed.json", json.dumps(payload))
    write("push", "alert-text.json", json.dumps(dict(payload, aps={"alert": "Noa added milk"})))
    # Title and body that are not texts.
    write("push", "alert-title-number.json", json.dumps(dict(payload, aps={"alert": {"title": 5, "body": ["x"]}})))


def metadata_seeds():
    write("metadata", "brenmoor-info-page-meta.json", json.dumps(platform_config()["platformData"]["info_page_meta"]))
    # 8,000 levels of nested titles.
    deep = "[]"
    for i in range(8000):
        deep = '[{"k%d": %s}]' % (i % 10, deep)
    write("metadata", "deep-titles.json", deep)


def theme_seeds():
    for path in sorted((FIXTURES / "files" / "Themes").glob("*.json")) + sorted((FIXTURES / "files" / "Languages").glob("*.json")):
        write("theme", path.name, path.read_bytes())
    # A font and an image value of 11,000 characters.
    long_value = "https://" + "a" * 11000
    write("theme", "long-values.json", json.dumps({"Remote": {"Fonts": [long_value], "Images": [long_value]},
                                                   "Font": long_value + "|12", "Image": long_value}))


def scanned_seeds():
    codes = ["7290000000015", "https://shop.example/link/shelf/open/product/123", "https://shop.example/link/shelf/add/product/7",
             "www.shop.example/a?b=c#d", "shop.example", "ftp://x.example/y", "kartova://shelf?product=1",
             # A scanned link of 26,000 characters.
             "https://shop.example/" + "a" * 26000]
    for i, code in enumerate(codes):
        write("scanned", "seed-%02d" % i, code)


def phone_seeds():
    numbers = ["0541234567", "054-123-4567\0+972541234567", "+972541234567", "+1 (650) 253-0000\0+16502530000",
               # Normalised again, this key lost a zero.
               "000000000", "+97200000000", "", "+", "++972", "abc", "0" * 40]
    for i, number in enumerate(numbers):
        write("phone", "seed-%02d" % i, number)


def coordinates_seeds():
    texts = ["32.08,34.78\n32.081,34.781\n32.079,34.779\n",
             # A store at NaN first: it once took every store off the map.
             "nan,34.78\n32.08,34.78\n32.081,34.781\n", "32.08,nan\n32.08,34.78\n", "inf,-inf\n1e999,5\n32.08,34.78\n",
             "90,180\n-90,-180\n0,0\n", "85.1,179.9\n85.1,-179.9\n", "-0,-0\n 1,2\n1,\n,2\n",
             # A lone store at longitude 180 once fell off the clusters of a map centred on it.
             "\xff9,180\n-2,180\n-2.08,190,-180\n0,0]"]
    for i, text in enumerate(texts):
        write("coordinates", "seed-%02d" % i, text)


def links_seeds():
    page = "https://content.example.com/articles/a.html"
    card = "https://pay.example.com:8443/v/page/abc?lang=he"
    cases = [
        ("https://content.example.com/b", page, "recipes.example.com"), ("/articles/b.html", page),
        ("//other.example/x", page), ("\\\\other.example/x", page), ("/\\other.example/x", page),
        ("https:///other.example/x", page), ("http:other.example/x", page), (" \t//other.example", page),
        ("https://other.example\\@content.example.com/x", page), ("https://content.example.com@other.example/x", page),
        ("https://%63ontent.example.com/x", page), ("https://[::1]:8080/x", page), ("about:blank", page),
        ("javascript:alert(1)", page), ("https://recipes.example.com/soup", page, "https://recipes.example.com"),
        ("https://pay.example.com:8443/card/validation/confirm/success", card),
        ("https://pay.example.com:8443/v/../card/validation/confirm/fail", card),
        # A card page without a host once made this look like its own confirmation.
        ("https:///card/validation/confirm/success", "https://#"),
        ("https://evil.example\\@pay.example.com:8443/card/validation/confirm/success", card),
        # Short IPv4 forms: "1.1" once passed for a subdomain of "1".
        ("//1.1", "http:1"), ("http://10.127.1:8080/x.html", "http://127.1:8080/articles/a.html"),
        ("http://0x7f.0.0.1:8080/b.html", "http://127.1:8080/articles/a.html"),
        ("http://2130706433/x", "https://content.example.com/", "127.1"), ("http://10.0.0.1/x", page, "0.1"),
        ("http://1.2.3.256/x", page), ("http://example.1/x", page), ("http://0177.0.0.01./x", page),
        ("https://127.0.0.1:8443/card/validation/confirm/success", "https://0x7f.1:8443/v/page/abc"),
        # An "about:" link passes whatever host it names.
        ("about://[]\x01", "m"),
    ]
    for i, parts in enumerate(cases):
        write("links", "seed-%02d" % i, "\0".join(parts))


def inventory_seeds():
    files = [
        "full\ninventoryId,inventoryProductVariant,inventoryStore,inventoryPrice,inventoryPromotions\n"
        "p1_s1,v1,s1,3.5,[P1]\np1_s1,#,#,4.5,#\n#,v2,s1,1,[]\n",
        # The key after the first column, over a stored inventory and a key repeated in the file:
        # the stored record once kept its old value of the first column.
        "full\ninventoryPrice,inventoryId\n1.25,p2_s1\n",
        "full\ninventoryPrice,inventoryId\n,p2_s1\n",
        "full\ninventoryProductVariant,inventoryId,inventoryPrice\nv1,p2_s1,2.0\nv2,p3_s1,1.5\nv1,p3_s1,3.0\n",
        "full\ninventoryProductVariant,inventoryPrice,inventoryId\nv2,1.0,p1_s0\nv1,2.0,p9_s1\nv2,2.5,p9_s1\n",
        "full\ninventoryId,inventoryPrice,inventoryPrice\np2_s1,1,2\n",
        "full\ninventoryStore,inventoryId,inventoryPrice\n@,p2_s1,@\n",
        "update\ninventoryId,inventoryPrice,action\np1_s0,,DELETE\np1_s0,1.0,update\np2_s1,2.0,insert\np2_s1,#,update\n",
        "update\ninventoryPrice,inventoryId,action\n1.0,p2_s1,update\n",
    ]
    for i, text in enumerate(files):
        write("inventory", "seed-%02d" % i, text)


def prices_seeds():
    line = lambda product, quantity: {"productId": product, "quantity": quantity}
    bodies = [
        {"products": [line("A", "1"), line("B", "2")]},
        {"products": [line("B", "2"), line("A", "1")]},
        # Two promotions of the same terms on one product.
        {"products": [line("R", "4")]},
        {"products": [line("S", "8"), line("R", "1"), line("A", "3"), line("unknown", "1")]},
        {"products": [line("A", "1"), line("A", "5")]},
        {"deliveryInfo": {"method": "address", "timeSlot": {"slotId": "address-12-1767340800"}},
         "products": [line("S", "3"), line("B", "1")]},
        {"products": [line("A", "99999999999999999")]},
        {"products": []}, {"products": "A"}, {"products": [{"productId": 7, "quantity": "1"}]},
    ]
    for i, body in enumerate(bodies):
        write("prices", "seed-%02d" % i, json.dumps(body))


def forms_seeds():
    texts = ["noa.levi@example.com", "  Noa.Levi@Example.COM\t", "noa@example.store", "a+b%c-d@mail.example.co.il",
             "000000018", "00-000-0018", "abcdef1*",
             # Identity numbers in full-width and Arabic-Indic digits, and a mix.
             "\uff10\uff10\uff10\uff11\uff18", "\u0660\u0660\u0660\u0661\u0669", "0\u0660\uff10-1\u0668",
             # 100,000 pasted characters: they once overflowed the stack of the expression engine.
             "a" * 100000 + "@example.com", "noa@" + "a" * 100000 + ".com"]
    for i, text in enumerate(texts):
        write("forms", "seed-%02d" % i, text.encode())


def png(width, height, depth, colour, chunks):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    header = chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, 0))
    return b"\x89PNG\r\n\x1a\n" + header + b"".join(chunk(k, d) for k, d in chunks) + chunk(b"IEND", b"")


def picture_seeds():
    row = b"\x00" + b"\xff\x00\x00\xff" * 4
    write("picture", "rgba-4x2.png", png(4, 2, 8, 6, [(b"IDAT", zlib.compress(row * 2))]))
    write("picture", "palette-trns.png", png(2, 1, 8, 3, [(b"PLTE", b"\xff\x00\x00\x00\x00\xff"), (b"tRNS", b"\xff\x40"),
                                                           (b"IDAT", zlib.compress(b"\x00\x00\x01")), (b"tEXt", b"k\x00v")]))
    # 57 bytes that ask for 16384 x 16384 pixels with an empty image-data chunk: the decoder once
    # asked for 2 GiB and handed a null buffer to memcpy.
    write("picture", "huge-empty-idat.png", png(16384, 16384, 8, 6, [(b"IDAT", b"")]))
    write("picture", "huge-little-data.png", png(16384, 16384, 8, 6, [(b"IDAT", zlib.compress(bytes(64)))]))
    write("picture", "too-wide.png", png(20000, 10, 8, 6, [(b"IDAT", zlib.compress(bytes(10 * 80001)))]))
    write("picture", "text-larger-than-file.png", png(1, 1, 8, 0, [(b"IDAT", zlib.compress(b"\x00\x80"))])[:33] +
          struct.pack(">I", 0x7f000003) + b"tEXta\x00b\x00\x00\x00\x00")
    write("picture", "minus.png", (FIXTURES / "files" / "Images" / "minus.png").read_bytes())
    write("picture", "screen.gif", b"GIF89a\x07\x01\x03\x00\x00\x00\x00;")
    # A JPEG header whose Huffman table counts more than 256 codes: stb's reader of the header
    # once wrote past its table.
    write("picture", "jpeg-huffman-overflow.jpg", bytes.fromhex(
        "ffd8ffffef0003d8ffffef000300 00ffffffffffffffc400ef000304000100100000 00ffffffffff".replace(" ", "")))


if __name__ == "__main__":
    shutil.rmtree(CORPUS, ignore_errors=True)
    for make in (predicate_seeds, json_seeds, csv_seeds, delta_seeds, plist_seeds, zip_seeds, url_seeds, html_seeds,
                 homepage_seeds, orders_seeds, push_seeds, metadata_seeds, theme_seeds, scanned_seeds, phone_seeds,
                 coordinates_seeds, links_seeds, forms_seeds, picture_seeds, inventory_seeds, prices_seeds):
        make()
    for folder in sorted(CORPUS.iterdir()):
        print(folder.name, len(list(folder.iterdir())))
