-- One purchase order of 10 lines per transaction, statement by statement
-- over the socket as an application server on PostgreSQL would send them:
-- the supplier checked, the branch's number taken, the order stored, and
-- for each line the product locked and its stock and costs posted, the
-- branch's stock row moved and the line stored. The products are spread
-- over the whole table like the load benchmark's random ones, in rising
-- order so that concurrent orders take their row locks in one order.
\set b random(1, 5)
\set q random(1, 20)
\set price random(100, 10000) / 100.0
BEGIN;
SELECT 1 FROM supplier WHERE oid = 1;
UPDATE branch SET poid = poid + 1 WHERE oid = :b RETURNING poid - 1 AS id \gset
INSERT INTO po VALUES (nextval('oids'), :id, 1700000000, 1, :b, 1, 'B1', 0, 0, '') RETURNING oid AS doc \gset
\set p random(1, 1000)
SELECT quantity, averagecost FROM product WHERE oid = :p FOR UPDATE;
UPDATE product SET averagecost = (quantity * averagecost + :q * :price) / (quantity + :q), quantity = quantity + :q, purchasecost = :price WHERE oid = :p;
UPDATE branch_info SET quantity = quantity + :q WHERE product = :p AND branch = :b;
INSERT INTO p_item VALUES (:doc, 0, :price, :q, :p);
\set p :p + random(1, 999)
SELECT quantity, averagecost FROM product WHERE oid = :p FOR UPDATE;
UPDATE product SET averagecost = (quantity * averagecost + :q * :price) / (quantity + :q), quantity = quantity + :q, purchasecost = :price WHERE oid = :p;
UPDATE branch_info SET quantity = quantity + :q WHERE product = :p AND branch = :b;
INSERT INTO p_item VALUES (:doc, 1, :price, :q, :p);
\set p :p + random(1, 999)
SELECT quantity, averagecost FROM product WHERE oid = :p FOR UPDATE;
UPDATE product SET averagecost = (quantity * averagecost + :q * :price) / (quantity + :q), quantity = quantity + :q, purchasecost = :price WHERE oid = :p;
UPDATE branch_info SET quantity = quantity + :q WHERE product = :p AND branch = :b;
INSERT INTO p_item VALUES (:doc, 2, :price, :q, :p);
\set p :p + random(1, 999)
SELECT quantity, averagecost FROM product WHERE oid = :p FOR UPDATE;
UPDATE product SET averagecost = (quantity * averagecost + :q * :price) / (quantity + :q), quantity = quantity + :q, purchasecost = :price WHERE oid = :p;
UPDATE branch_info SET quantity = quantity + :q WHERE product = :p AND branch = :b;
INSERT INTO p_item VALUES (:doc, 3, :price, :q, :p);
\set p :p + random(1, 999)
SELECT quantity, averagecost FROM product WHERE oid = :p FOR UPDATE;
UPDATE product SET averagecost = (quantity * averagecost + :q * :price) / (quantity + :q), quantity = quantity + :q, purchasecost = :price WHERE oid = :p;
UPDATE branch_info SET quantity = quantity + :q WHERE product = :p AND branch = :b;
INSERT INTO p_item VALUES (:doc, 4, :price, :q, :p);
\set p :p + random(1, 999)
SELECT quantity, averagecost FROM product WHERE oid = :p FOR UPDATE;
UPDATE product SET averagecost = (quantity * averagecost + :q * :price) / (quantity + :q), quantity = quantity + :q, purchasecost = :price WHERE oid = :p;
UPDATE branch_info SET quantity = quantity + :q WHERE product = :p AND branch = :b;
INSERT INTO p_item VALUES (:doc, 5, :price, :q, :p);
\set p :p + random(1, 999)
SELECT quantity, averagecost FROM product WHERE oid = :p FOR UPDATE;
UPDATE product SET averagecost = (quantity * averagecost + :q * :price) / (quantity + :q), quantity = quantity + :q, purchasecost = :price WHERE oid = :p;
UPDATE branch_info SET quantity = quantity + :q WHERE product = :p AND branch = :b;
INSERT INTO p_item VALUES (:doc, 6, :price, :q, :p);
\set p :p + random(1, 999)
SELECT quantity, averagecost FROM product WHERE oid = :p FOR UPDATE;
UPDATE product SET averagecost = (quantity * averagecost + :q * :price) / (quantity + :q), quantity = quantity + :q, purchasecost = :price WHERE oid = :p;
UPDATE branch_info SET quantity = quantity + :q WHERE product = :p AND branch = :b;
INSERT INTO p_item VALUES (:doc, 7, :price, :q, :p);
\set p :p + random(1, 999)
SELECT quantity, averagecost FROM product WHERE oid = :p FOR UPDATE;
UPDATE product SET averagecost = (quantity * averagecost + :q * :price) / (quantity + :q), quantity = quantity + :q, purchasecost = :price WHERE oid = :p;
UPDATE branch_info SET quantity = quantity + :q WHERE product = :p AND branch = :b;
INSERT INTO p_item VALUES (:doc, 8, :price, :q, :p);
\set p :p + random(1, 999)
SELECT quantity, averagecost FROM product WHERE oid = :p FOR UPDATE;
UPDATE product SET averagecost = (quantity * averagecost + :q * :price) / (quantity + :q), quantity = quantity + :q, purchasecost = :price WHERE oid = :p;
UPDATE branch_info SET quantity = quantity + :q WHERE product = :p AND branch = :b;
INSERT INTO p_item VALUES (:doc, 9, :price, :q, :p);
COMMIT;
