<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_CA" sourcelanguage="en_CA">
<context>
    <name>Ledger</name>
    <message>
        <source>The fiscal year start of the ledger is not set.</source>
        <translation>Le début de l&apos;exercice du grand livre n&apos;est pas défini.</translation>
    </message>
    <message>
        <source>Entry %1 has fewer than two lines.</source>
        <translation>L&apos;écriture %1 a moins de deux lignes.</translation>
    </message>
    <message>
        <source>Entry %1 names journal %2, which is none of GL, AR, AP, TB, PA.</source>
        <translation>L&apos;écriture %1 nomme le journal %2, qui n&apos;est aucun de GL, AR, AP, TB, PA.</translation>
    </message>
    <message>
        <source>Entry %1: account %2 is not in the chart of accounts.</source>
        <translation>Écriture %1 : le compte %2 n&apos;est pas dans le plan comptable.</translation>
    </message>
    <message>
        <source>Account %1 is a revenue or expense account: it has no opening balance.</source>
        <translation>Le compte %1 est un compte de revenu ou de dépense : il n&apos;a pas de solde d&apos;ouverture.</translation>
    </message>
    <message>
        <source>The debits and credits of entry %1 differ by %2.</source>
        <translation>Les débits et les crédits de l&apos;écriture %1 diffèrent de %2.</translation>
    </message>
    <message>
        <source>Entry %1 has no date.</source>
        <translation>L&apos;écriture %1 n&apos;a pas de date.</translation>
    </message>
    <message>
        <source>Entry %1 is dated %2, in a fiscal year that is not open yet.</source>
        <translation>L&apos;écriture %1 est datée du %2, dans un exercice qui n&apos;est pas encore ouvert.</translation>
    </message>
    <message>
        <source>Entry %1 is dated %2, in period %3, which is closed.</source>
        <translation>L&apos;écriture %1 est datée du %2, dans la période %3, qui est fermée.</translation>
    </message>
    <message>
        <source>Account %1 is not in the chart of accounts.</source>
        <translation>Le compte %1 n&apos;est pas dans le plan comptable.</translation>
    </message>
    <message>
        <source>Opening balances go into a ledger where nothing is posted.</source>
        <translation>Les soldes d&apos;ouverture vont dans un grand livre où rien n&apos;est reporté.</translation>
    </message>
    <message>
        <source>Entry %1 was never posted.</source>
        <translation>L&apos;écriture %1 n&apos;a jamais été reportée.</translation>
    </message>
    <message>
        <source>Entry %1 is already reversed by entry %2.</source>
        <translation>L&apos;écriture %1 est déjà contrepassée par l&apos;écriture %2.</translation>
    </message>
    <message>
        <source>Reversal of entry %1</source>
        <translation>Contrepassation de l&apos;écriture %1</translation>
    </message>
    <message>
        <source>Batch %1 does not exist.</source>
        <translation>Le lot %1 n&apos;existe pas.</translation>
    </message>
    <message>
        <source>Every period of the year is closed: the year end comes next.</source>
        <translation>Toutes les périodes de l&apos;exercice sont fermées : la fin d&apos;exercice vient ensuite.</translation>
    </message>
    <message>
        <source>Batch %1 holds entries of period %2 that are not posted yet.</source>
        <translation>Le lot %1 contient des écritures de la période %2 qui ne sont pas encore reportées.</translation>
    </message>
    <message>
        <source>Batches %1 are not posted yet: the year cannot end.</source>
        <translation>Les lots %1 ne sont pas encore reportés : l&apos;exercice ne peut pas se terminer.</translation>
    </message>
    <message>
        <source>The retained earnings account of the ledger is not set to a balance-sheet account.</source>
        <translation>Le compte de bénéfices non répartis du grand livre n&apos;est pas un compte du bilan.</translation>
    </message>
    <message>
        <source>Balances brought forward</source>
        <translation>Soldes reportés</translation>
    </message>
    <message>
        <source>Entry %1 is dated %2, in fiscal year %3, which is closed.</source>
        <translation>L&apos;écriture %1 est datée du %2, dans l&apos;exercice %3, qui est fermé.</translation>
    </message>
    <message>
        <source>Batch %1 was posted or deleted meanwhile; nothing was saved.</source>
        <translation>Le lot %1 a été reporté ou supprimé entre-temps ; rien n’a été enregistré.</translation>
    </message>
</context>
<context>
    <name>OpeningEntries</name>
    <message>
        <source>Balances carried over from the earlier books</source>
        <translation>Soldes repris des livres antérieurs</translation>
    </message>
    <message>
        <source>year %1, the balance brought forward (period 14)</source>
        <translation>l&apos;exercice %1, solde reporté (période 14)</translation>
    </message>
    <message>
        <source>year %1, period %2</source>
        <translation>l&apos;exercice %1, période %2</translation>
    </message>
    <message>
        <source>%1: no general ledger, nothing to explain.</source>
        <translation>%1 : aucun grand livre, rien à expliquer.</translation>
    </message>
    <message>
        <source>%1: the ledger&apos;s fiscal year start is not set, so its balances are not explained yet; run tessellan-setup --upgrade once it is.</source>
        <translation>%1 : le début de l&apos;exercice du grand livre n&apos;est pas fixé, ses soldes ne sont donc pas encore expliqués; lancez tessellan-setup --upgrade une fois qu&apos;il l&apos;est.</translation>
    </message>
    <message>
        <source>%1: posted lines of %2 name account %3, which is not in the chart of accounts; nothing was posted for this company.</source>
        <translation>%1 : des lignes reportées de %2 nomment le compte %3, qui n&apos;est pas dans le plan comptable; rien n&apos;a été reporté pour cette compagnie.</translation>
    </message>
    <message>
        <source>%1: the balances of %2 do not balance: their debits and credits differ by %3; nothing was posted for this company.</source>
        <translation>%1 : les soldes de %2 ne s&apos;équilibrent pas : leurs débits et leurs crédits diffèrent de %3; rien n&apos;a été reporté pour cette compagnie.</translation>
    </message>
    <message>
        <source>%1: one opening entry explains the balances of its earlier books.</source>
        <translation>%1 : une écriture d&apos;ouverture explique les soldes de ses livres antérieurs.</translation>
    </message>
    <message>
        <source>%1: %2 opening entries explain the balances of its earlier books.</source>
        <translation>%1 : %2 écritures d&apos;ouverture expliquent les soldes de ses livres antérieurs.</translation>
    </message>
    <message>
        <source>Company %1 (%2)</source>
        <translation>Compagnie %1 (%2)</translation>
    </message>
</context>
<context>
    <name>Payables</name>
    <message>
        <source>The payable control account is not set.</source>
        <translation>Le compte de contrôle des fournisseurs n&apos;est pas défini.</translation>
    </message>
    <message>
        <source>Supplier %1 does not exist.</source>
        <translation>Le fournisseur %1 n&apos;existe pas.</translation>
    </message>
    <message>
        <source>A payment is not a purchase.</source>
        <translation>Un paiement n&apos;est pas un achat.</translation>
    </message>
    <message>
        <source>The purchase has no date.</source>
        <translation>L&apos;achat n&apos;a pas de date.</translation>
    </message>
    <message>
        <source>The purchase has no lines.</source>
        <translation>L&apos;achat n&apos;a pas de lignes.</translation>
    </message>
    <message>
        <source>Every line of a purchase has an amount above zero: a credit note is entered as one.</source>
        <translation>Chaque ligne d&apos;un achat a un montant plus grand que zéro : une note de crédit est saisie comme telle.</translation>
    </message>
    <message>
        <source>The input tax account of the ledger is not set.</source>
        <translation>Le compte de crédit de taxe sur les intrants du grand livre n&apos;est pas défini.</translation>
    </message>
    <message>
        <source>The payment has no date.</source>
        <translation>Le paiement n&apos;a pas de date.</translation>
    </message>
    <message>
        <source>The payment&apos;s amount is not above zero.</source>
        <translation>Le montant du paiement n&apos;est pas plus grand que zéro.</translation>
    </message>
    <message>
        <source>The payment names no bank account.</source>
        <translation>Le paiement ne nomme aucun compte bancaire.</translation>
    </message>
    <message>
        <source>Item %1 is not an open item of supplier %2.</source>
        <translation>Le poste %1 n&apos;est pas un poste ouvert du fournisseur %2.</translation>
    </message>
    <message>
        <source>The amount applied to item %1 is more than is open on it, or its discount is no longer open.</source>
        <translation>Le montant appliqué au poste %1 dépasse ce qui y est ouvert, ou son escompte n&apos;est plus ouvert.</translation>
    </message>
    <message>
        <source>The amounts applied come to more than the payment.</source>
        <translation>Les montants appliqués dépassent le paiement.</translation>
    </message>
    <message>
        <source>The account of discounts earned is not set.</source>
        <translation>Le compte des escomptes obtenus n&apos;est pas défini.</translation>
    </message>
</context>
<context>
    <name>Periods</name>
    <message>
        <source>A fiscal year has 12 or 13 periods.</source>
        <translation>Un exercice compte 12 ou 13 périodes.</translation>
    </message>
    <message>
        <source>The number of periods changes only before the year begins: a period is closed or an entry posted.</source>
        <translation>Le nombre de périodes ne change qu&apos;avant le début de l&apos;exercice : une période est fermée ou une écriture reportée.</translation>
    </message>
</context>
<context>
    <name>Receivables</name>
    <message>
        <source>The receivable control account is not set.</source>
        <translation>Le compte de contrôle des comptes clients n&apos;est pas défini.</translation>
    </message>
    <message>
        <source>Client %1 is not in the client file.</source>
        <translation>Le client %1 n&apos;est pas dans le fichier des clients.</translation>
    </message>
    <message>
        <source>Only an invoice, a credit note or an adjustment is a sale.</source>
        <translation>Seule une facture, une note de crédit ou un ajustement est une vente.</translation>
    </message>
    <message>
        <source>The document has no date.</source>
        <translation>Le document n&apos;a pas de date.</translation>
    </message>
    <message>
        <source>The document has no lines.</source>
        <translation>Le document n&apos;a aucune ligne.</translation>
    </message>
    <message>
        <source>A line of the document has no account.</source>
        <translation>Une ligne du document n&apos;a pas de compte.</translation>
    </message>
    <message>
        <source>The lines of an invoice or a credit note are positive amounts.</source>
        <translation>Les lignes d&apos;une facture ou d&apos;une note de crédit sont des montants positifs.</translation>
    </message>
    <message>
        <source>Client %1 requires a purchase-order number.</source>
        <translation>Le client %1 exige un numéro de bon de commande.</translation>
    </message>
    <message>
        <source>The document comes to zero.</source>
        <translation>Le document totalise zéro.</translation>
    </message>
    <message>
        <source>The account of the tax collected is not set.</source>
        <translation>Le compte de la taxe perçue n&apos;est pas défini.</translation>
    </message>
    <message>
        <source>The receipt has no date.</source>
        <translation>La recette n&apos;a pas de date.</translation>
    </message>
    <message>
        <source>The amount received is negative.</source>
        <translation>Le montant reçu est négatif.</translation>
    </message>
    <message>
        <source>The receipt names no bank account.</source>
        <translation>La recette ne nomme aucun compte bancaire.</translation>
    </message>
    <message>
        <source>An amount applied is negative.</source>
        <translation>Un montant appliqué est négatif.</translation>
    </message>
    <message>
        <source>Document %1 is applied twice.</source>
        <translation>Le document %1 est appliqué deux fois.</translation>
    </message>
    <message>
        <source>The amounts applied come to %1, more than the %2 received.</source>
        <translation>Les montants appliqués totalisent %1, plus que les %2 reçus.</translation>
    </message>
    <message>
        <source>The receipt comes to zero.</source>
        <translation>La recette totalise zéro.</translation>
    </message>
    <message>
        <source>The account of the discounts allowed is not set.</source>
        <translation>Le compte des escomptes accordés n&apos;est pas défini.</translation>
    </message>
    <message>
        <source>Document %1 was never posted.</source>
        <translation>Le document %1 n&apos;a jamais été reporté.</translation>
    </message>
    <message>
        <source>Document %1 is not of client %2.</source>
        <translation>Le document %1 n&apos;est pas du client %2.</translation>
    </message>
    <message>
        <source>Document %1 is dated after the receipt.</source>
        <translation>Le document %1 est daté après la recette.</translation>
    </message>
    <message>
        <source>Document %1 has only %2 open.</source>
        <translation>Le document %1 n&apos;a que %2 d&apos;ouvert.</translation>
    </message>
    <message>
        <source>The returned cheque has no date.</source>
        <translation>Le chèque retourné n&apos;a pas de date.</translation>
    </message>
    <message>
        <source>Document %1 is not a receipt.</source>
        <translation>Le document %1 n&apos;est pas une recette.</translation>
    </message>
    <message>
        <source>Receipt %1 was already returned by document %2.</source>
        <translation>La recette %1 a déjà été retournée par le document %2.</translation>
    </message>
    <message>
        <source>The returned cheque is dated before the receipt.</source>
        <translation>Le chèque retourné est daté avant la recette.</translation>
    </message>
    <message>
        <source>Returned cheque</source>
        <translation>Chèque retourné</translation>
    </message>
</context>
<context>
    <name>Reconciliation</name>
    <message>
        <source>The statement has no date.</source>
        <translation>Le relevé n&apos;a pas de date.</translation>
    </message>
    <message>
        <source>Line %1 of entry %2 is not a posted line of account %3.</source>
        <translation>La ligne %1 de l&apos;écriture %2 n&apos;est pas une ligne reportée du compte %3.</translation>
    </message>
    <message>
        <source>Line %1 of entry %2 is already reconciled.</source>
        <translation>La ligne %1 de l&apos;écriture %2 est déjà conciliée.</translation>
    </message>
    <message>
        <source>The cleared balance differs from the statement&apos;s balance by %1: the reconciliation is not saved.</source>
        <translation>Le solde pointé diffère du solde du relevé de %1 : la conciliation n&apos;est pas enregistrée.</translation>
    </message>
    <message>
        <source>The statement is dated before %1, the date of reconciliation %2 of the account.</source>
        <translation>Le relevé est daté d&apos;avant le %1, date de la conciliation %2 du compte.</translation>
    </message>
</context>
<context>
    <name>SalesTax</name>
    <message>
        <source>The ledger&apos;s parameters name no tax account.</source>
        <translation>Les paramètres du grand livre ne nomment aucun compte de taxe.</translation>
    </message>
</context>
</TS>
