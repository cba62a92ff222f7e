<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_CA" sourcelanguage="en_CA">
<context>
    <name>Companies</name>
    <message>
        <source>The company number must be a whole number above 0.</source>
        <translation>Le numéro de compagnie doit être un nombre entier plus grand que 0.</translation>
    </message>
    <message>
        <source>Company %1 already exists.</source>
        <translation>La compagnie %1 existe déjà.</translation>
    </message>
</context>
<context>
    <name>Confirm</name>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Oui</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Non</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Confirmation</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>Maintenance</name>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Nouveau</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Enregistrer</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Supprimer</translation>
    </message>
    <message>
        <source>C&amp;lose</source>
        <translation>&amp;Fermer</translation>
    </message>
    <message>
        <source>New row</source>
        <translation>Nouvelle fiche</translation>
    </message>
    <message>
        <source>Editing</source>
        <translation>Modification</translation>
    </message>
    <message>
        <source>%1 is required.</source>
        <translation>%1 est obligatoire.</translation>
    </message>
    <message>
        <source>%1 %2 already exists.</source>
        <translation>%1 %2 existe déjà.</translation>
    </message>
    <message>
        <source>Delete %1?</source>
        <translation>Supprimer %1 ?</translation>
    </message>
    <message>
        <source>%1 holds at most %2 characters.</source>
        <translation>%1 contient au plus %2 caractères.</translation>
    </message>
    <message>
        <source>%1 must be a whole number from %2 to %3.</source>
        <translation>%1 doit être un nombre entier de %2 à %3.</translation>
    </message>
    <message>
        <source>1 time sheet entry</source>
        <translation>1 entrée de temps</translation>
    </message>
    <message>
        <source>%1 time sheet entries</source>
        <translation>%1 entrées de temps</translation>
    </message>
    <message>
        <source>1 file</source>
        <translation>1 dossier</translation>
    </message>
    <message>
        <source>%1 files</source>
        <translation>%1 dossiers</translation>
    </message>
    <message>
        <source>a time sheet</source>
        <translation>une feuille de temps</translation>
    </message>
    <message>
        <source>the company&apos;s retained earnings account</source>
        <translation>le compte des bénéfices non répartis de la compagnie</translation>
    </message>
    <message>
        <source>the company&apos;s profit line</source>
        <translation>la ligne de profit de la compagnie</translation>
    </message>
    <message>
        <source>%1 cannot be deleted: %2 refer to it.</source>
        <translation>Impossible de supprimer %1 : %2 y font référence.</translation>
    </message>
    <message>
        <source>The code of %1 cannot be changed: %2 refer to it.</source>
        <translation>Impossible de changer le code %1 : %2 y font référence.</translation>
    </message>
    <message>
        <source>&amp;Details</source>
        <translation>&amp;Détails</translation>
    </message>
    <message>
        <source>The row was deleted by another user.</source>
        <translation>La ligne a été supprimée par un autre utilisateur.</translation>
    </message>
    <message>
        <source>Save the changes?</source>
        <translation>Enregistrer les modifications ?</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>Enregistré</translation>
    </message>
    <message>
        <source>Another user has changed this row. It is shown as stored now.</source>
        <translation>Un autre utilisateur a modifié cette fiche. Elle est affichée telle qu&apos;enregistrée.</translation>
    </message>
    <message>
        <source>%1 must be from %2 to %3.</source>
        <translation>%1 doit être de %2 à %3.</translation>
    </message>
    <message>
        <source>%1: %2 is not a number.</source>
        <translation>%1 : %2 n&apos;est pas un nombre.</translation>
    </message>
    <message>
        <source>%1 cannot hold tabs, line breaks or other control characters.</source>
        <translation>%1 ne peut contenir ni tabulations, ni sauts de ligne, ni autres caractères de contrôle.</translation>
    </message>
    <message>
        <source>%1 must be a date such as %2.</source>
        <translation>%1 doit être une date comme %2.</translation>
    </message>
    <message>
        <source>clients of company %1</source>
        <translation>clients de la compagnie %1</translation>
    </message>
    <message>
        <source>suppliers of company %1</source>
        <translation>fournisseurs de la compagnie %1</translation>
    </message>
    <message>
        <source>accounts of company %1</source>
        <translation>comptes de la compagnie %1</translation>
    </message>
    <message>
        <source>employees of company %1</source>
        <translation>employés de la compagnie %1</translation>
    </message>
    <message>
        <source>tasks of company %1</source>
        <translation>tâches de la compagnie %1</translation>
    </message>
    <message>
        <source>files of company %1</source>
        <translation>dossiers de la compagnie %1</translation>
    </message>
    <message>
        <source>time sheet entries of company %1</source>
        <translation>entrées de temps de la compagnie %1</translation>
    </message>
    <message>
        <source>time sheets of company %1</source>
        <translation>feuilles de temps de la compagnie %1</translation>
    </message>
</context>
<context>
    <name>PickList</name>
    <message>
        <source>Type to search</source>
        <translation>Tapez pour chercher</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>PrintedList</name>
    <message>
        <source>&amp;Print</source>
        <translation>&amp;Imprimer</translation>
    </message>
    <message>
        <source>&amp;PDF...</source>
        <translation>&amp;PDF...</translation>
    </message>
    <message>
        <source>C&amp;lose</source>
        <translation>&amp;Fermer</translation>
    </message>
    <message>
        <source>The printer &quot;%1&quot; is not available.</source>
        <translation>L&apos;imprimante « %1 » n&apos;est pas disponible.</translation>
    </message>
    <message>
        <source>The file %1 could not be written.</source>
        <translation>Le fichier %1 n&apos;a pas pu être écrit.</translation>
    </message>
    <message>
        <source>Export to PDF</source>
        <translation>Exporter en PDF</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Oui</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Non</translation>
    </message>
    <message>
        <source>Written to %1</source>
        <translation>Écrit dans %1</translation>
    </message>
    <message>
        <source>Print on the printer chosen on the desktop</source>
        <translation>Imprimer sur l&apos;imprimante choisie sur le bureau</translation>
    </message>
    <message>
        <source>Write the list to a PDF file</source>
        <translation>Écrire la liste dans un fichier PDF</translation>
    </message>
    <message>
        <source>Close the list</source>
        <translation>Fermer la liste</translation>
    </message>
    <message>
        <source>No printer: PDF only</source>
        <translation>Aucune imprimante : PDF seulement</translation>
    </message>
    <message>
        <source>&amp;CSV...</source>
        <translation>&amp;CSV...</translation>
    </message>
    <message>
        <source>Write the list to a CSV file for a spreadsheet</source>
        <translation>Écrire la liste dans un fichier CSV pour un tableur</translation>
    </message>
    <message>
        <source>Export to CSV</source>
        <translation>Exporter en CSV</translation>
    </message>
    <message>
        <source>Comma-separated values (*.csv)</source>
        <translation>Valeurs séparées par des virgules (*.csv)</translation>
    </message>
</context>
<context>
    <name>ReportWriter</name>
    <message>
        <source>equals</source>
        <translation>égal à</translation>
    </message>
    <message>
        <source>differs from</source>
        <translation>différent de</translation>
    </message>
    <message>
        <source>less than</source>
        <translation>moins que</translation>
    </message>
    <message>
        <source>at most</source>
        <translation>au plus</translation>
    </message>
    <message>
        <source>greater than</source>
        <translation>plus que</translation>
    </message>
    <message>
        <source>at least</source>
        <translation>au moins</translation>
    </message>
    <message>
        <source>begins with</source>
        <translation>commence par</translation>
    </message>
    <message>
        <source>contains</source>
        <translation>contient</translation>
    </message>
    <message>
        <source>The reports of this module cannot read the table %1.</source>
        <translation>Les rapports de ce module ne peuvent pas lire la table %1.</translation>
    </message>
    <message>
        <source>The filter on %1 needs a value.</source>
        <translation>Le filtre sur %1 demande une valeur.</translation>
    </message>
    <message>
        <source>The filter on %1: %2 is not %3.</source>
        <translation>Le filtre sur %1 : %2 n&apos;est pas %3.</translation>
    </message>
    <message>
        <source>a whole number</source>
        <translation>un nombre entier</translation>
    </message>
    <message>
        <source>an amount</source>
        <translation>un montant</translation>
    </message>
    <message>
        <source>a number</source>
        <translation>un nombre</translation>
    </message>
    <message>
        <source>a date such as %1</source>
        <translation>une date comme %1</translation>
    </message>
    <message>
        <source>Yes or No with = or &lt;&gt;</source>
        <translation>Oui ou Non avec = ou &lt;&gt;</translation>
    </message>
    <message>
        <source>%1 holds no values a filter can compare.</source>
        <translation>%1 ne contient pas de valeurs qu&apos;un filtre puisse comparer.</translation>
    </message>
    <message>
        <source>A report needs a code.</source>
        <translation>Un rapport demande un code.</translation>
    </message>
    <message>
        <source>A report needs at least one column.</source>
        <translation>Un rapport demande au moins une colonne.</translation>
    </message>
    <message>
        <source>The table %1 has no field %2.</source>
        <translation>La table %1 n&apos;a pas de champ %2.</translation>
    </message>
    <message>
        <source>Only a column of numbers has a total: %1 has none.</source>
        <translation>Seule une colonne de nombres a un total : %1 n&apos;en a pas.</translation>
    </message>
    <message>
        <source>The report has more than %1 rows to sort by %2, which no index of the table orders: narrow it with a filter or sort it by another field.</source>
        <translation>Le rapport a plus de %1 lignes à trier par %2, qu&apos;aucun index de la table n&apos;ordonne : restreignez-le par un filtre ou triez-le par un autre champ.</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>A filter&apos;s value cannot hold tabs or line breaks.</source>
        <translation>La valeur d&apos;un filtre ne peut contenir ni tabulations ni sauts de ligne.</translation>
    </message>
    <message>
        <source>A report with the code %1 exists already.</source>
        <translation>Un rapport de code %1 existe déjà.</translation>
    </message>
    <message>
        <source>A column heading cannot hold a semicolon or a line break.</source>
        <translation>L&apos;intitulé d&apos;une colonne ne peut contenir ni point-virgule ni saut de ligne.</translation>
    </message>
    <message>
        <source>Accounts</source>
        <translation>Comptes</translation>
    </message>
    <message>
        <source>Clients</source>
        <translation>Clients</translation>
    </message>
    <message>
        <source>Suppliers</source>
        <translation>Fournisseurs</translation>
    </message>
    <message>
        <source>Employees</source>
        <translation>Employés</translation>
    </message>
</context>
<context>
    <name>Toolkit</name>
    <message>
        <source>The option stopped on an error: %1</source>
        <translation>L&apos;option s&apos;est arrêtée sur une erreur : %1</translation>
    </message>
    <message>
        <source>The option stopped on an unknown error.</source>
        <translation>L&apos;option s&apos;est arrêtée sur une erreur inconnue.</translation>
    </message>
</context>
<context>
    <name>ap01</name>
    <message>
        <source>Maintenance of suppliers</source>
        <translation>Maintenance des fournisseurs</translation>
    </message>
    <message>
        <source>Supplier #</source>
        <translation># Fournisseur</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Langue</translation>
    </message>
    <message>
        <source>English</source>
        <translation>Anglais</translation>
    </message>
    <message>
        <source>French</source>
        <translation>Français</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>Address (continued)</source>
        <translation>Adresse (suite)</translation>
    </message>
    <message>
        <source>City</source>
        <translation>Ville</translation>
    </message>
    <message>
        <source>Province</source>
        <translation>Province</translation>
    </message>
    <message>
        <source>Country</source>
        <translation>Pays</translation>
    </message>
    <message>
        <source>Postal code</source>
        <translation>Code postal</translation>
    </message>
    <message>
        <source>Telephone</source>
        <translation>Téléphone</translation>
    </message>
    <message>
        <source>Fax</source>
        <translation>Fax</translation>
    </message>
    <message>
        <source>Contact</source>
        <translation>Contact</translation>
    </message>
    <message>
        <source>Contact&apos;s telephone</source>
        <translation>Téléphone du contact</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>Courriel</translation>
    </message>
    <message>
        <source>Days due</source>
        <translation>Jours d&apos;échéance</translation>
    </message>
    <message>
        <source>Credit limit</source>
        <translation>Limite de crédit</translation>
    </message>
    <message>
        <source>Current balance</source>
        <translation>Solde courant</translation>
    </message>
    <message>
        <source>Created on</source>
        <translation>Créé le</translation>
    </message>
    <message>
        <source>Identity</source>
        <translation>Identité</translation>
    </message>
    <message>
        <source>Terms and balances</source>
        <translation>Modalités et soldes</translation>
    </message>
    <message>
        <source>Payment discount</source>
        <translation>Escompte de paiement</translation>
    </message>
    <message>
        <source>Purchase discount</source>
        <translation>Escompte d&apos;achat</translation>
    </message>
    <message>
        <source>Last purchase</source>
        <translation>Dernier achat</translation>
    </message>
    <message>
        <source>Purchases this month</source>
        <translation>Achats du mois</translation>
    </message>
    <message>
        <source>Purchases this year</source>
        <translation>Achats de l&apos;année</translation>
    </message>
</context>
<context>
    <name>ap02</name>
    <message>
        <source>List of suppliers</source>
        <translation>Liste des fournisseurs</translation>
    </message>
    <message>
        <source>Supplier #</source>
        <translation># Fournisseur</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>City</source>
        <translation>Ville</translation>
    </message>
    <message>
        <source>Province</source>
        <translation>Province</translation>
    </message>
    <message>
        <source>Postal code</source>
        <translation>Code postal</translation>
    </message>
    <message>
        <source>Telephone</source>
        <translation>Téléphone</translation>
    </message>
    <message>
        <source>Contact</source>
        <translation>Contact</translation>
    </message>
    <message>
        <source>Credit limit</source>
        <translation>Limite de crédit</translation>
    </message>
    <message>
        <source>Balance</source>
        <translation>Solde</translation>
    </message>
</context>
<context>
    <name>ap03</name>
    <message>
        <source>Invoice</source>
        <translation>Facture</translation>
    </message>
    <message>
        <source>Credit note</source>
        <translation>Note de crédit</translation>
    </message>
    <message>
        <source>Payment</source>
        <translation>Paiement</translation>
    </message>
    <message>
        <source>Display of suppliers</source>
        <translation>Affichage des fournisseurs</translation>
    </message>
    <message>
        <source>Type the supplier&apos;s code</source>
        <translation>Tapez le code du fournisseur</translation>
    </message>
    <message>
        <source>Supplier</source>
        <translation>Fournisseur</translation>
    </message>
    <message>
        <source>Balance</source>
        <translation>Solde</translation>
    </message>
    <message>
        <source>Document</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Genre</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Due</source>
        <translation>Échéance</translation>
    </message>
    <message>
        <source>Reference</source>
        <translation>Référence</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Montant</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvert</translation>
    </message>
    <message>
        <source>Line or payment</source>
        <translation>Ligne ou paiement</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Compte</translation>
    </message>
    <message>
        <source>Discount</source>
        <translation>Escompte</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Texte</translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation>&amp;Imprimer</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Fermer</translation>
    </message>
    <message>
        <source>Line %1</source>
        <translation>Ligne %1</translation>
    </message>
    <message>
        <source>Settled %1</source>
        <translation>A réglé %1</translation>
    </message>
    <message>
        <source>Payment %1</source>
        <translation>Paiement %1</translation>
    </message>
    <message>
        <source>Choose the supplier first.</source>
        <translation>Choisissez d&apos;abord le fournisseur.</translation>
    </message>
    <message>
        <source>Open items of %1</source>
        <translation>Postes ouverts de %1</translation>
    </message>
</context>
<context>
    <name>ap04</name>
    <message>
        <source>Purchases</source>
        <translation>Achats</translation>
    </message>
    <message>
        <source>Type the supplier&apos;s code</source>
        <translation>Tapez le code du fournisseur</translation>
    </message>
    <message>
        <source>Supplier</source>
        <translation>Fournisseur</translation>
    </message>
    <message>
        <source>Invoice</source>
        <translation>Facture</translation>
    </message>
    <message>
        <source>Credit note</source>
        <translation>Note de crédit</translation>
    </message>
    <message>
        <source>Document</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>The supplier&apos;s number of the document</source>
        <translation>Le numéro du document chez le fournisseur</translation>
    </message>
    <message>
        <source>Reference</source>
        <translation>Référence</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>The expense or asset account</source>
        <translation>Le compte de dépense ou d&apos;actif</translation>
    </message>
    <message>
        <source>Before taxes; Enter adds the line</source>
        <translation>Avant taxes; Entrée ajoute la ligne</translation>
    </message>
    <message>
        <source>Tax 1</source>
        <translation>Tax 1</translation>
    </message>
    <message>
        <source>Tax 2</source>
        <translation>Tax 2</translation>
    </message>
    <message>
        <source>&amp;Add line</source>
        <translation>&amp;Ajouter une ligne</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Compte</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Texte</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Montant</translation>
    </message>
    <message>
        <source>Delete removes the line</source>
        <translation>Suppr enlève la ligne</translation>
    </message>
    <message>
        <source>Before taxes</source>
        <translation>Avant taxes</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Due</source>
        <translation>Échéance</translation>
    </message>
    <message>
        <source>Discount</source>
        <translation>Escompte</translation>
    </message>
    <message>
        <source>&amp;Post</source>
        <translation>&amp;Comptabiliser</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Fermer</translation>
    </message>
    <message>
        <source>Choose the line&apos;s account first.</source>
        <translation>Choisissez d&apos;abord le compte de la ligne.</translation>
    </message>
    <message>
        <source>Type the line&apos;s amount before taxes, above zero.</source>
        <translation>Tapez le montant de la ligne avant taxes, plus grand que zéro.</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Oui</translation>
    </message>
    <message>
        <source>Choose the supplier first.</source>
        <translation>Choisissez d&apos;abord le fournisseur.</translation>
    </message>
    <message>
        <source>Add the document&apos;s lines first.</source>
        <translation>Ajoutez d&apos;abord les lignes du document.</translation>
    </message>
    <message>
        <source>Document %1 posted.</source>
        <translation>Document %1 comptabilisé.</translation>
    </message>
</context>
<context>
    <name>ap05</name>
    <message>
        <source>Cash disbursements</source>
        <translation>Déboursés</translation>
    </message>
    <message>
        <source>Type the supplier&apos;s code</source>
        <translation>Tapez le code du fournisseur</translation>
    </message>
    <message>
        <source>Supplier</source>
        <translation>Fournisseur</translation>
    </message>
    <message>
        <source>Balance</source>
        <translation>Solde</translation>
    </message>
    <message>
        <source>Hand-written cheque</source>
        <translation>Chèque manuel</translation>
    </message>
    <message>
        <source>Transfer</source>
        <translation>Virement</translation>
    </message>
    <message>
        <source>Paid by</source>
        <translation>Payé par</translation>
    </message>
    <message>
        <source>The bank account paid from</source>
        <translation>Le compte bancaire débité</translation>
    </message>
    <message>
        <source>Bank account</source>
        <translation>Compte bancaire</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>The cheque&apos;s or the transfer&apos;s number</source>
        <translation>Le numéro du chèque ou du virement</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Numéro</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Montant</translation>
    </message>
    <message>
        <source>In words</source>
        <translation>En lettres</translation>
    </message>
    <message>
        <source>Pay</source>
        <translation>Payer</translation>
    </message>
    <message>
        <source>Document</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>Due</source>
        <translation>Échéance</translation>
    </message>
    <message>
        <source>Reference</source>
        <translation>Référence</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvert</translation>
    </message>
    <message>
        <source>Discount</source>
        <translation>Escompte</translation>
    </message>
    <message>
        <source>Applied</source>
        <translation>Appliqué</translation>
    </message>
    <message>
        <source>Space chooses the items to pay; none chosen pays the oldest first</source>
        <translation>Espace choisit les postes à payer; sans choix, les plus anciens d&apos;abord</translation>
    </message>
    <message>
        <source>Not applied</source>
        <translation>Non appliqué</translation>
    </message>
    <message>
        <source>&amp;Post</source>
        <translation>&amp;Comptabiliser</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Fermer</translation>
    </message>
    <message>
        <source>Choose the supplier first.</source>
        <translation>Choisissez d&apos;abord le fournisseur.</translation>
    </message>
    <message>
        <source>Choose the bank account first.</source>
        <translation>Choisissez d&apos;abord le compte bancaire.</translation>
    </message>
    <message>
        <source>Type the amount paid, above zero.</source>
        <translation>Tapez le montant payé, plus grand que zéro.</translation>
    </message>
    <message>
        <source>Payment %1 posted.</source>
        <translation>Paiement %1 comptabilisé.</translation>
    </message>
</context>
<context>
    <name>ap06</name>
    <message>
        <source>Aging of accounts</source>
        <translation>Âge des comptes</translation>
    </message>
    <message>
        <source>The date the items are aged at</source>
        <translation>La date à laquelle les postes sont classés par âge</translation>
    </message>
    <message>
        <source>Aged at</source>
        <translation>Âge au</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Payable control account</source>
        <translation>Compte de contrôle des fournisseurs</translation>
    </message>
    <message>
        <source>Difference</source>
        <translation>Différence</translation>
    </message>
    <message>
        <source>Aging of accounts at %1</source>
        <translation>Âge des comptes au %1</translation>
    </message>
    <message>
        <source>Supplier</source>
        <translation>Fournisseur</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Current</source>
        <translation>Courant</translation>
    </message>
    <message>
        <source>31 to 60 days</source>
        <translation>31 à 60 jours</translation>
    </message>
    <message>
        <source>61 to 90 days</source>
        <translation>61 à 90 jours</translation>
    </message>
    <message>
        <source>Over 90 days</source>
        <translation>Plus de 90 jours</translation>
    </message>
    <message>
        <source>Balance</source>
        <translation>Solde</translation>
    </message>
</context>
<context>
    <name>ar01</name>
    <message>
        <source>Maintenance of clients</source>
        <translation>Maintenance des clients</translation>
    </message>
    <message>
        <source>Client #</source>
        <translation># Client</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Langue</translation>
    </message>
    <message>
        <source>English</source>
        <translation>Anglais</translation>
    </message>
    <message>
        <source>French</source>
        <translation>Français</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>Address (continued)</source>
        <translation>Adresse (suite)</translation>
    </message>
    <message>
        <source>City</source>
        <translation>Ville</translation>
    </message>
    <message>
        <source>Province</source>
        <translation>Province</translation>
    </message>
    <message>
        <source>Country</source>
        <translation>Pays</translation>
    </message>
    <message>
        <source>Postal code</source>
        <translation>Code postal</translation>
    </message>
    <message>
        <source>Telephone</source>
        <translation>Téléphone</translation>
    </message>
    <message>
        <source>Fax</source>
        <translation>Fax</translation>
    </message>
    <message>
        <source>Contact</source>
        <translation>Contact</translation>
    </message>
    <message>
        <source>Contact&apos;s telephone</source>
        <translation>Téléphone du contact</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>Courriel</translation>
    </message>
    <message>
        <source>Terms</source>
        <translation>Modalités</translation>
    </message>
    <message>
        <source>Days due</source>
        <translation>Jours d&apos;échéance</translation>
    </message>
    <message>
        <source>Credit limit</source>
        <translation>Limite de crédit</translation>
    </message>
    <message>
        <source>Current balance</source>
        <translation>Solde courant</translation>
    </message>
    <message>
        <source>Last sale</source>
        <translation>Dernière vente</translation>
    </message>
    <message>
        <source>Sales this month</source>
        <translation>Ventes du mois</translation>
    </message>
    <message>
        <source>Sales this year</source>
        <translation>Ventes de l&apos;année</translation>
    </message>
    <message>
        <source>Created on</source>
        <translation>Créé le</translation>
    </message>
    <message>
        <source>Identity</source>
        <translation>Identité</translation>
    </message>
    <message>
        <source>Terms and balances</source>
        <translation>Modalités et soldes</translation>
    </message>
    <message>
        <source>Client %1</source>
        <translation>le client %1</translation>
    </message>
    <message>
        <source>client %1</source>
        <translation>du client %1</translation>
    </message>
</context>
<context>
    <name>ar03</name>
    <message>
        <source>List of clients</source>
        <translation>Liste des clients</translation>
    </message>
    <message>
        <source>Client #</source>
        <translation># Client</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>City</source>
        <translation>Ville</translation>
    </message>
    <message>
        <source>Province</source>
        <translation>Province</translation>
    </message>
    <message>
        <source>Postal code</source>
        <translation>Code postal</translation>
    </message>
    <message>
        <source>Telephone</source>
        <translation>Téléphone</translation>
    </message>
    <message>
        <source>Contact</source>
        <translation>Contact</translation>
    </message>
    <message>
        <source>Credit limit</source>
        <translation>Limite de crédit</translation>
    </message>
    <message>
        <source>Balance</source>
        <translation>Solde</translation>
    </message>
</context>
<context>
    <name>ar04</name>
    <message>
        <source>Invoice</source>
        <translation>Facture</translation>
    </message>
    <message>
        <source>Credit note</source>
        <translation>Note de crédit</translation>
    </message>
    <message>
        <source>Adjustment</source>
        <translation>Ajustement</translation>
    </message>
    <message>
        <source>Receipt</source>
        <translation>Recette</translation>
    </message>
    <message>
        <source>NSF</source>
        <translation>NSF</translation>
    </message>
    <message>
        <source>Display of clients</source>
        <translation>Affichage des clients</translation>
    </message>
    <message>
        <source>The client&apos;s code; F4 lists the clients</source>
        <translation>Le code du client ; F4 énumère les clients</translation>
    </message>
    <message>
        <source>Client</source>
        <translation>Client</translation>
    </message>
    <message>
        <source>Balance</source>
        <translation>Solde</translation>
    </message>
    <message>
        <source>Current</source>
        <translation>Courant</translation>
    </message>
    <message>
        <source>31-60 days</source>
        <translation>31 à 60 jours</translation>
    </message>
    <message>
        <source>61-90 days</source>
        <translation>61 à 90 jours</translation>
    </message>
    <message>
        <source>Over 90 days</source>
        <translation>Plus de 90 jours</translation>
    </message>
    <message>
        <source>Document</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Due</source>
        <translation>Échéance</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvert</translation>
    </message>
    <message>
        <source>Enter shows the document&apos;s lines and payments</source>
        <translation>Entrée affiche les lignes et les paiements du document</translation>
    </message>
    <message>
        <source>&amp;Details</source>
        <translation>&amp;Détails</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Fermer</translation>
    </message>
    <message>
        <source>Clients</source>
        <translation>Clients</translation>
    </message>
    <message>
        <source>Client #</source>
        <translation># Client</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>%1 %2 of %3</source>
        <translation>%1 %2 de %3</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Compte</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Montant</translation>
    </message>
    <message>
        <source>Tax 1</source>
        <translation>Taxe 1</translation>
    </message>
    <message>
        <source>Tax 2</source>
        <translation>Taxe 2</translation>
    </message>
    <message>
        <source>Lines</source>
        <translation>Lignes</translation>
    </message>
    <message>
        <source>Discount</source>
        <translation>Escompte</translation>
    </message>
    <message>
        <source>Returned</source>
        <translation>Retourné</translation>
    </message>
    <message>
        <source>Payments</source>
        <translation>Paiements</translation>
    </message>
</context>
<context>
    <name>ar05</name>
    <message>
        <source>Sales and adjustments</source>
        <translation>Ventes et ajustements</translation>
    </message>
    <message>
        <source>Invoice</source>
        <translation>Facture</translation>
    </message>
    <message>
        <source>Credit note</source>
        <translation>Note de crédit</translation>
    </message>
    <message>
        <source>Adjustment</source>
        <translation>Ajustement</translation>
    </message>
    <message>
        <source>Document</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>The client&apos;s code; F4 lists the clients</source>
        <translation>Le code du client ; F4 énumère les clients</translation>
    </message>
    <message>
        <source>Client</source>
        <translation>Client</translation>
    </message>
    <message>
        <source>Due</source>
        <translation>Échéance</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Purchase order</source>
        <translation>Bon de commande</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>The revenue account of the line</source>
        <translation>Le compte de revenus de la ligne</translation>
    </message>
    <message>
        <source>Enter adds the line</source>
        <translation>Entrée ajoute la ligne</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Ligne</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Compte</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Montant</translation>
    </message>
    <message>
        <source>Delete removes the line</source>
        <translation>Suppr enlève la ligne</translation>
    </message>
    <message>
        <source>Net</source>
        <translation>Net</translation>
    </message>
    <message>
        <source>Tax 1</source>
        <translation>Taxe 1</translation>
    </message>
    <message>
        <source>Tax 2</source>
        <translation>Taxe 2</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>&amp;Post</source>
        <translation>&amp;Reporter</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Fermer</translation>
    </message>
    <message>
        <source>Clients</source>
        <translation>Clients</translation>
    </message>
    <message>
        <source>Client #</source>
        <translation># Client</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Type the line&apos;s account number.</source>
        <translation>Tapez le numéro de compte de la ligne.</translation>
    </message>
    <message>
        <source>Type the line&apos;s amount.</source>
        <translation>Tapez le montant de la ligne.</translation>
    </message>
    <message>
        <source>Type the client&apos;s code first.</source>
        <translation>Tapez d&apos;abord le code du client.</translation>
    </message>
    <message>
        <source>The document has no lines.</source>
        <translation>Le document n&apos;a aucune ligne.</translation>
    </message>
    <message>
        <source>This client requires a purchase-order number.</source>
        <translation>Ce client exige un numéro de bon de commande.</translation>
    </message>
    <message>
        <source>The new balance of %1 passes the credit limit of %2. Post the document anyway?</source>
        <translation>Le nouveau solde de %1 dépasse la limite de crédit de %2. Reporter quand même le document ?</translation>
    </message>
    <message>
        <source>Document %1 posted.</source>
        <translation>Document %1 reporté.</translation>
    </message>
</context>
<context>
    <name>ar06</name>
    <message>
        <source>Invoice</source>
        <translation>Facture</translation>
    </message>
    <message>
        <source>Credit note</source>
        <translation>Note de crédit</translation>
    </message>
    <message>
        <source>Adjustment</source>
        <translation>Ajustement</translation>
    </message>
    <message>
        <source>Receipt</source>
        <translation>Recette</translation>
    </message>
    <message>
        <source>NSF</source>
        <translation>NSF</translation>
    </message>
    <message>
        <source>Cash receipts</source>
        <translation>Entrée des recettes</translation>
    </message>
    <message>
        <source>The client&apos;s code; F4 lists the clients</source>
        <translation>Le code du client ; F4 énumère les clients</translation>
    </message>
    <message>
        <source>Client</source>
        <translation>Client</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Enter applies it to the oldest items first</source>
        <translation>Entrée l&apos;applique aux pièces les plus anciennes d&apos;abord</translation>
    </message>
    <message>
        <source>Amount received</source>
        <translation>Montant reçu</translation>
    </message>
    <message>
        <source>The bank account of the deposit</source>
        <translation>Le compte bancaire du dépôt</translation>
    </message>
    <message>
        <source>Bank account</source>
        <translation>Compte bancaire</translation>
    </message>
    <message>
        <source>Document</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Due</source>
        <translation>Échéance</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvert</translation>
    </message>
    <message>
        <source>Applied</source>
        <translation>Appliqué</translation>
    </message>
    <message>
        <source>Discount</source>
        <translation>Escompte</translation>
    </message>
    <message>
        <source>Type the amount applied or the discount</source>
        <translation>Tapez le montant appliqué ou l&apos;escompte</translation>
    </message>
    <message>
        <source>Balance</source>
        <translation>Solde</translation>
    </message>
    <message>
        <source>Unapplied</source>
        <translation>Non appliqué</translation>
    </message>
    <message>
        <source>&amp;Oldest first</source>
        <translation>Plus &amp;anciennes d&apos;abord</translation>
    </message>
    <message>
        <source>&amp;Post</source>
        <translation>&amp;Reporter</translation>
    </message>
    <message>
        <source>&amp;NSF...</source>
        <translation>&amp;NSF...</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Fermer</translation>
    </message>
    <message>
        <source>Clients</source>
        <translation>Clients</translation>
    </message>
    <message>
        <source>Client #</source>
        <translation># Client</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>&quot;%1&quot; on document %2 is not an amount.</source>
        <translation>« %1 » du document %2 n&apos;est pas un montant.</translation>
    </message>
    <message>
        <source>Type the client&apos;s code first.</source>
        <translation>Tapez d&apos;abord le code du client.</translation>
    </message>
    <message>
        <source>Type the amount received.</source>
        <translation>Tapez le montant reçu.</translation>
    </message>
    <message>
        <source>Type the bank account of the deposit.</source>
        <translation>Tapez le compte bancaire du dépôt.</translation>
    </message>
    <message>
        <source>Receipt %1 posted.</source>
        <translation>Recette %1 reportée.</translation>
    </message>
    <message>
        <source>The client has no receipt to return.</source>
        <translation>Le client n&apos;a aucune recette à retourner.</translation>
    </message>
    <message>
        <source>Receipts</source>
        <translation>Recettes</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Montant</translation>
    </message>
    <message>
        <source>Receipt %1 came back NSF: reopen what it paid and reverse its deposit?</source>
        <translation>La recette %1 est revenue NSF : rouvrir ce qu&apos;elle a payé et renverser son dépôt ?</translation>
    </message>
    <message>
        <source>Returned cheque %1 posted.</source>
        <translation>Chèque retourné %1 reporté.</translation>
    </message>
</context>
<context>
    <name>ar07</name>
    <message>
        <source>Aging of accounts</source>
        <translation>Âge des comptes</translation>
    </message>
    <message>
        <source>Aged at</source>
        <translation>Âge au</translation>
    </message>
    <message>
        <source>By due date</source>
        <translation>Selon la date d&apos;échéance</translation>
    </message>
    <message>
        <source>By document date</source>
        <translation>Selon la date du document</translation>
    </message>
    <message>
        <source>Age</source>
        <translation>Âge</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Receivable control account</source>
        <translation>Compte de contrôle des comptes clients</translation>
    </message>
    <message>
        <source>The total equals the control account.</source>
        <translation>Le total égale le compte de contrôle.</translation>
    </message>
    <message>
        <source>Difference</source>
        <translation>Écart</translation>
    </message>
    <message>
        <source>Aging of accounts at %1, by due date</source>
        <translation>Âge des comptes au %1, selon la date d&apos;échéance</translation>
    </message>
    <message>
        <source>Aging of accounts at %1, by document date</source>
        <translation>Âge des comptes au %1, selon la date du document</translation>
    </message>
    <message>
        <source>Client #</source>
        <translation># Client</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Current</source>
        <translation>Courant</translation>
    </message>
    <message>
        <source>31-60 days</source>
        <translation>31 à 60 jours</translation>
    </message>
    <message>
        <source>61-90 days</source>
        <translation>61 à 90 jours</translation>
    </message>
    <message>
        <source>Over 90 days</source>
        <translation>Plus de 90 jours</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
</context>
<context>
    <name>argetcli</name>
    <message>
        <source>Clients</source>
        <translation>Clients</translation>
    </message>
    <message>
        <source>Client #</source>
        <translation># Client</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
</context>
<context>
    <name>creco</name>
    <message>
        <source>Create the first company</source>
        <translation>Création de la première compagnie</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Numéro</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
</context>
<context>
    <name>gl01</name>
    <message>
        <source>Maintenance of accounts</source>
        <translation>Maintenance des comptes</translation>
    </message>
    <message>
        <source>Account #</source>
        <translation># Compte</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>French description</source>
        <translation>Description française</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Summarize</source>
        <translation>Sommaire</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Non</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Oui</translation>
    </message>
    <message>
        <source>Account %1</source>
        <translation>le compte %1</translation>
    </message>
    <message>
        <source>account %1</source>
        <translation>du compte %1</translation>
    </message>
    <message>
        <source>This year</source>
        <translation>Cette année</translation>
    </message>
    <message>
        <source>Last year</source>
        <translation>Année dernière</translation>
    </message>
    <message>
        <source>Budget</source>
        <translation>Budget</translation>
    </message>
    <message>
        <source>&amp;Periods</source>
        <translation>&amp;Périodes</translation>
    </message>
    <message>
        <source>The budget is an amount, such as %1.</source>
        <translation>Le budget est un montant, par exemple %1.</translation>
    </message>
    <message>
        <source>Another user has changed the budget of this account. Cancel to see it as stored.</source>
        <translation>Un autre utilisateur a modifié le budget de ce compte. Annulez pour le voir tel qu&apos;il est enregistré.</translation>
    </message>
</context>
<context>
    <name>gl03</name>
    <message>
        <source>Account</source>
        <translation>Compte</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Debit</source>
        <translation>Débit</translation>
    </message>
    <message>
        <source>Credit</source>
        <translation>Crédit</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Texte</translation>
    </message>
    <message>
        <source>Tab or Enter: next cell; F4: look up the account; Delete: delete the line</source>
        <translation>Tab ou Entrée : cellule suivante; F4 : chercher le compte; Suppr : supprimer la ligne</translation>
    </message>
    <message>
        <source>Line %1 has no account.</source>
        <translation>La ligne %1 n&apos;a pas de compte.</translation>
    </message>
    <message>
        <source>Line %1: account %2 is not in the chart of accounts.</source>
        <translation>Ligne %1 : le compte %2 n&apos;est pas dans la charte des comptes.</translation>
    </message>
    <message>
        <source>Line %1: %2 is not an amount.</source>
        <translation>Ligne %1 : %2 n&apos;est pas un montant.</translation>
    </message>
    <message>
        <source>Line %1 has both a debit and a credit.</source>
        <translation>La ligne %1 a à la fois un débit et un crédit.</translation>
    </message>
    <message>
        <source>(not in the chart)</source>
        <translation>(absent de la charte)</translation>
    </message>
    <message>
        <source>Delete line %1?</source>
        <translation>Supprimer la ligne %1?</translation>
    </message>
    <message>
        <source>Debits %1   Credits %2   Difference %3</source>
        <translation>Débits %1   Crédits %2   Différence %3</translation>
    </message>
    <message>
        <source>Opening balances</source>
        <translation>Soldes d&apos;ouverture</translation>
    </message>
    <message>
        <source>The balance of each balance-sheet account on the day before the fiscal year begins (%1).</source>
        <translation>Le solde de chaque compte du bilan la veille du début de l&apos;exercice (%1).</translation>
    </message>
    <message>
        <source>&amp;Post</source>
        <translation>&amp;Comptabiliser</translation>
    </message>
    <message>
        <source>Post the opening balances</source>
        <translation>Comptabiliser les soldes d&apos;ouverture</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Close without posting</source>
        <translation>Fermer sans comptabiliser</translation>
    </message>
    <message>
        <source>The debits and credits differ by %1: the opening balances must balance.</source>
        <translation>Les débits et les crédits diffèrent de %1 : les soldes d&apos;ouverture doivent s&apos;équilibrer.</translation>
    </message>
    <message>
        <source>Post the opening balances?</source>
        <translation>Comptabiliser les soldes d&apos;ouverture?</translation>
    </message>
    <message>
        <source>The opening balances were posted as entry %1.</source>
        <translation>Les soldes d&apos;ouverture ont été comptabilisés comme écriture %1.</translation>
    </message>
    <message>
        <source>General journal entries</source>
        <translation>Écritures au journal général</translation>
    </message>
    <message>
        <source>A new batch, or one saved to be edited again</source>
        <translation>Un nouveau lot, ou un lot enregistré à modifier de nouveau</translation>
    </message>
    <message>
        <source>&amp;Batch</source>
        <translation>&amp;Lot</translation>
    </message>
    <message>
        <source>Batch d&amp;escription</source>
        <translation>D&amp;escription du lot</translation>
    </message>
    <message>
        <source>Entry</source>
        <translation>Écriture</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Reference</source>
        <translation>Référence</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Difference</source>
        <translation>Différence</translation>
    </message>
    <message>
        <source>The entries of the batch</source>
        <translation>Les écritures du lot</translation>
    </message>
    <message>
        <source>The entry&apos;s date, e.g. %1</source>
        <translation>La date de l&apos;écriture, par exemple %1</translation>
    </message>
    <message>
        <source>&amp;Date</source>
        <translation>&amp;Date</translation>
    </message>
    <message>
        <source>&amp;Reference</source>
        <translation>&amp;Référence</translation>
    </message>
    <message>
        <source>Descr&amp;iption</source>
        <translation>Descr&amp;iption</translation>
    </message>
    <message>
        <source>&amp;New entry</source>
        <translation>&amp;Nouvelle écriture</translation>
    </message>
    <message>
        <source>Start a new entry in the batch</source>
        <translation>Commencer une nouvelle écriture dans le lot</translation>
    </message>
    <message>
        <source>Dele&amp;te entry</source>
        <translation>Supprimer l&apos;écri&amp;ture</translation>
    </message>
    <message>
        <source>Delete the entry shown from the batch</source>
        <translation>Supprimer du lot l&apos;écriture affichée</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Sauvegarder</translation>
    </message>
    <message>
        <source>Save the batch, unposted</source>
        <translation>Enregistrer le lot, sans le comptabiliser</translation>
    </message>
    <message>
        <source>&amp;Opening balances</source>
        <translation>S&amp;oldes d&apos;ouverture</translation>
    </message>
    <message>
        <source>The opening balances of a new company</source>
        <translation>Les soldes d&apos;ouverture d&apos;une nouvelle compagnie</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Fermer</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Save the changes to the batch?</source>
        <translation>Enregistrer les modifications du lot?</translation>
    </message>
    <message>
        <source>New batch</source>
        <translation>Nouveau lot</translation>
    </message>
    <message>
        <source>Batch %1: %2</source>
        <translation>Lot %1 : %2</translation>
    </message>
    <message>
        <source>%1 is not a date: type it as %2.</source>
        <translation>%1 n&apos;est pas une date : tapez-la comme %2.</translation>
    </message>
    <message>
        <source>Delete entry %1 from the batch?</source>
        <translation>Supprimer l&apos;écriture %1 du lot?</translation>
    </message>
    <message>
        <source>Entry %1 has no reference.</source>
        <translation>L&apos;écriture %1 n&apos;a pas de référence.</translation>
    </message>
    <message>
        <source>The batch holds no entry to save.</source>
        <translation>Le lot ne contient aucune écriture à enregistrer.</translation>
    </message>
    <message>
        <source>Batch %1 saved.</source>
        <translation>Lot %1 enregistré.</translation>
    </message>
    <message>
        <source>Accounts</source>
        <translation>Comptes</translation>
    </message>
    <message>
        <source>Batch %1 was posted or deleted meanwhile. Save again to keep these entries as a new batch.</source>
        <translation>Le lot %1 a été comptabilisé ou supprimé entre-temps. Enregistrez de nouveau pour garder ces écritures dans un nouveau lot.</translation>
    </message>
</context>
<context>
    <name>gl04</name>
    <message>
        <source>(not in the chart)</source>
        <translation>(absent de la charte)</translation>
    </message>
    <message>
        <source>Fewer than two lines</source>
        <translation>Moins de deux lignes</translation>
    </message>
    <message>
        <source>Does not balance by %1</source>
        <translation>Déséquilibre de %1</translation>
    </message>
    <message>
        <source>Total of entry %1</source>
        <translation>Total de l&apos;écriture %1</translation>
    </message>
    <message>
        <source>Total of batch %1</source>
        <translation>Total du lot %1</translation>
    </message>
    <message>
        <source>No batch is waiting to be posted.</source>
        <translation>Aucun lot n&apos;attend d&apos;être comptabilisé.</translation>
    </message>
    <message>
        <source>General journal: batch %1</source>
        <translation>Journal général : lot %1</translation>
    </message>
    <message>
        <source>Entry</source>
        <translation>Écriture</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Reference</source>
        <translation>Référence</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Compte</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Texte</translation>
    </message>
    <message>
        <source>Debit</source>
        <translation>Débit</translation>
    </message>
    <message>
        <source>Credit</source>
        <translation>Crédit</translation>
    </message>
    <message>
        <source>Batches</source>
        <translation>Lots</translation>
    </message>
    <message>
        <source>Batch</source>
        <translation>Lot</translation>
    </message>
    <message>
        <source>Entries</source>
        <translation>Écritures</translation>
    </message>
    <message>
        <source>Saved by</source>
        <translation>Enregistré par</translation>
    </message>
</context>
<context>
    <name>gl05</name>
    <message>
        <source>Update general journal</source>
        <translation>Mise à jour du journal général</translation>
    </message>
    <message>
        <source>Batch</source>
        <translation>Lot</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Entries</source>
        <translation>Écritures</translation>
    </message>
    <message>
        <source>Debits</source>
        <translation>Débits</translation>
    </message>
    <message>
        <source>Credits</source>
        <translation>Crédits</translation>
    </message>
    <message>
        <source>The batches waiting to be posted; Enter posts the one chosen</source>
        <translation>Les lots qui attendent d&apos;être comptabilisés; Entrée comptabilise celui choisi</translation>
    </message>
    <message>
        <source>&amp;Post</source>
        <translation>&amp;Comptabiliser</translation>
    </message>
    <message>
        <source>Post every entry of the batch chosen</source>
        <translation>Comptabiliser toutes les écritures du lot choisi</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Fermer</translation>
    </message>
    <message>
        <source>Post the %1 entries of batch %2 to the general ledger?</source>
        <translation>Comptabiliser les %1 écritures du lot %2 au grand livre?</translation>
    </message>
    <message>
        <source>Batch %1 was not posted, nothing was written: %2</source>
        <translation>Le lot %1 n&apos;a pas été comptabilisé, rien n&apos;a été écrit : %2</translation>
    </message>
    <message>
        <source>1 entry was posted (entry %1).</source>
        <translation>1 écriture a été comptabilisée (écriture %1).</translation>
    </message>
    <message>
        <source>%1 entries were posted (entries %2 to %3).</source>
        <translation>%1 écritures ont été comptabilisées (écritures %2 à %3).</translation>
    </message>
    <message>
        <source>No batch is waiting to be posted.</source>
        <translation>Aucun lot n&apos;attend d&apos;être comptabilisé.</translation>
    </message>
    <message>
        <source>Post the entry of batch %1 to the general ledger?</source>
        <translation>Comptabiliser l&apos;écriture du lot %1 au grand livre?</translation>
    </message>
</context>
<context>
    <name>gl06</name>
    <message>
        <source>General ledger</source>
        <translation>Grand livre</translation>
    </message>
    <message>
        <source>Accounts receivable</source>
        <translation>Comptes clients</translation>
    </message>
    <message>
        <source>Accounts payable</source>
        <translation>Comptes fournisseurs</translation>
    </message>
    <message>
        <source>Time and billing</source>
        <translation>Travaux en cours</translation>
    </message>
    <message>
        <source>Payroll</source>
        <translation>Paie</translation>
    </message>
    <message>
        <source>Transaction journals</source>
        <translation>Journaux</translation>
    </message>
    <message>
        <source>All journals</source>
        <translation>Tous les journaux</translation>
    </message>
    <message>
        <source>The journal whose entries are listed</source>
        <translation>Le journal dont les écritures sont listées</translation>
    </message>
    <message>
        <source>&amp;Journal</source>
        <translation>&amp;Journal</translation>
    </message>
    <message>
        <source>The first date of the entries listed</source>
        <translation>La première date des écritures listées</translation>
    </message>
    <message>
        <source>The last date of the entries listed</source>
        <translation>La dernière date des écritures listées</translation>
    </message>
    <message>
        <source>&amp;From</source>
        <translation>&amp;Du</translation>
    </message>
    <message>
        <source>&amp;To</source>
        <translation>&amp;Au</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>The first date is after the last.</source>
        <translation>La première date est après la dernière.</translation>
    </message>
    <message>
        <source>Total of the journal %1</source>
        <translation>Total du journal %1</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Transaction journals from %1 to %2</source>
        <translation>Journaux du %1 au %2</translation>
    </message>
    <message>
        <source>Journal %1 from %2 to %3</source>
        <translation>Journal %1 du %2 au %3</translation>
    </message>
    <message>
        <source>Journal</source>
        <translation>Journal</translation>
    </message>
    <message>
        <source>Entry</source>
        <translation>Écriture</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Reference</source>
        <translation>Référence</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Compte</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Texte</translation>
    </message>
    <message>
        <source>Debit</source>
        <translation>Débit</translation>
    </message>
    <message>
        <source>Credit</source>
        <translation>Crédit</translation>
    </message>
</context>
<context>
    <name>gl07</name>
    <message>
        <source>Display of accounts</source>
        <translation>Affichage des comptes</translation>
    </message>
    <message>
        <source>&amp;Account</source>
        <translation>&amp;Compte</translation>
    </message>
    <message>
        <source>Type an account number and press Enter</source>
        <translation>Tapez un numéro de compte et appuyez sur Entrée</translation>
    </message>
    <message>
        <source>&amp;Find...</source>
        <translation>&amp;Trouver...</translation>
    </message>
    <message>
        <source>Choose the account from the chart</source>
        <translation>Choisir le compte dans la charte</translation>
    </message>
    <message>
        <source>Period</source>
        <translation>Période</translation>
    </message>
    <message>
        <source>This year</source>
        <translation>Cette année</translation>
    </message>
    <message>
        <source>Last year</source>
        <translation>Année dernière</translation>
    </message>
    <message>
        <source>Budget</source>
        <translation>Budget</translation>
    </message>
    <message>
        <source>Entry</source>
        <translation>Écriture</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Texte</translation>
    </message>
    <message>
        <source>Debit</source>
        <translation>Débit</translation>
    </message>
    <message>
        <source>Credit</source>
        <translation>Crédit</translation>
    </message>
    <message>
        <source>Balance</source>
        <translation>Solde</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Compte</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>C&amp;lose</source>
        <translation>&amp;Fermer</translation>
    </message>
    <message>
        <source>Enter: the period&apos;s lines. Escape: close.</source>
        <translation>Entrée : les lignes de la période. Échap : fermer.</translation>
    </message>
    <message>
        <source>Enter: the line&apos;s entry. Escape: back to the periods.</source>
        <translation>Entrée : l&apos;écriture de la ligne. Échap : retour aux périodes.</translation>
    </message>
    <message>
        <source>Escape: back to the lines.</source>
        <translation>Échap : retour aux lignes.</translation>
    </message>
    <message>
        <source>Accounts</source>
        <translation>Comptes</translation>
    </message>
    <message>
        <source>Account #</source>
        <translation># Compte</translation>
    </message>
    <message>
        <source>Account %1 is not in the chart of accounts.</source>
        <translation>Le compte %1 n&apos;est pas dans la charte des comptes.</translation>
    </message>
    <message>
        <source>Brought forward</source>
        <translation>Report</translation>
    </message>
    <message>
        <source>%1 %2, period %3</source>
        <translation>%1 %2, période %3</translation>
    </message>
    <message>
        <source>Opening balance</source>
        <translation>Solde d&apos;ouverture</translation>
    </message>
    <message>
        <source>Entry %1 was never posted.</source>
        <translation>L&apos;écriture %1 n&apos;a jamais été reportée.</translation>
    </message>
    <message>
        <source>Entry %1 of %2, journal %3, period %4: %5 %6</source>
        <translation>Écriture %1 du %2, journal %3, période %4 : %5 %6</translation>
    </message>
    <message>
        <source>Reverses entry %1.</source>
        <translation>Contrepasse l&apos;écriture %1.</translation>
    </message>
    <message>
        <source>Posted by %1 on %2 from %3.</source>
        <translation>Reportée par %1 le %2 depuis %3.</translation>
    </message>
</context>
<context>
    <name>gl08</name>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Out of balance</source>
        <translation>Écart</translation>
    </message>
    <message>
        <source>Trial balance</source>
        <translation>Balance de vérification</translation>
    </message>
    <message>
        <source>P&amp;eriod</source>
        <translation>&amp;Période</translation>
    </message>
    <message>
        <source>The balances at the end of this period</source>
        <translation>Les soldes à la fin de cette période</translation>
    </message>
    <message>
        <source>Account #</source>
        <translation># Compte</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Debit</source>
        <translation>Débit</translation>
    </message>
    <message>
        <source>Credit</source>
        <translation>Crédit</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>&amp;Imprimer...</translation>
    </message>
    <message>
        <source>Preview the trial balance to print it or save it</source>
        <translation>Afficher la balance de vérification pour l&apos;imprimer ou l&apos;enregistrer</translation>
    </message>
    <message>
        <source>C&amp;lose</source>
        <translation>&amp;Fermer</translation>
    </message>
    <message>
        <source>The debits and the credits are not equal: a period slot no longer matches its posted lines. tessellan-setup --check names the accounts and periods.</source>
        <translation>Les débits et les crédits ne sont pas égaux : un solde de période ne correspond plus à ses lignes reportées. tessellan-setup --check nomme les comptes et les périodes.</translation>
    </message>
    <message>
        <source>Trial balance - %1, period %2 ending %3</source>
        <translation>Balance de vérification - %1, période %2 se terminant le %3</translation>
    </message>
</context>
<context>
    <name>gl09</name>
    <message>
        <source>General ledger</source>
        <translation>Grand livre</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Tous</translation>
    </message>
    <message>
        <source>The first account listed; empty for the first one</source>
        <translation>Le premier compte de la liste; vide pour le premier</translation>
    </message>
    <message>
        <source>The last account listed; empty for the last one</source>
        <translation>Le dernier compte de la liste; vide pour le dernier</translation>
    </message>
    <message>
        <source>The first period listed</source>
        <translation>La première période de la liste</translation>
    </message>
    <message>
        <source>The last period listed</source>
        <translation>La dernière période de la liste</translation>
    </message>
    <message>
        <source>From &amp;account</source>
        <translation>Du &amp;compte</translation>
    </message>
    <message>
        <source>&amp;To account</source>
        <translation>&amp;Au compte</translation>
    </message>
    <message>
        <source>From &amp;period</source>
        <translation>De la &amp;période</translation>
    </message>
    <message>
        <source>T&amp;o period</source>
        <translation>À la péri&amp;ode</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>The first account is after the last.</source>
        <translation>Le premier compte est après le dernier.</translation>
    </message>
    <message>
        <source>The first period is after the last.</source>
        <translation>La première période est après la dernière.</translation>
    </message>
    <message>
        <source>%1: opening balance</source>
        <translation>%1 : solde d&apos;ouverture</translation>
    </message>
    <message>
        <source>Closing balance</source>
        <translation>Solde de clôture</translation>
    </message>
    <message>
        <source>General ledger - %1, period %2</source>
        <translation>Grand livre - %1, période %2</translation>
    </message>
    <message>
        <source>General ledger - %1, periods %2 to %3</source>
        <translation>Grand livre - %1, périodes %2 à %3</translation>
    </message>
    <message>
        <source>Account #</source>
        <translation># Compte</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Entry</source>
        <translation>Écriture</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Texte</translation>
    </message>
    <message>
        <source>Debit</source>
        <translation>Débit</translation>
    </message>
    <message>
        <source>Credit</source>
        <translation>Crédit</translation>
    </message>
    <message>
        <source>Balance</source>
        <translation>Solde</translation>
    </message>
</context>
<context>
    <name>gl10</name>
    <message>
        <source>Financial statements</source>
        <translation>États financiers</translation>
    </message>
    <message>
        <source>Statement</source>
        <translation>État</translation>
    </message>
    <message>
        <source>The period the statement is printed for</source>
        <translation>La période pour laquelle l&apos;état est imprimé</translation>
    </message>
    <message>
        <source>Period</source>
        <translation>Période</translation>
    </message>
    <message>
        <source>Accounts %1 have amounts but lie outside every range of the statement, whose totals leave them out.</source>
        <translation>Les comptes %1 ont des montants mais ne sont dans aucun intervalle de l&apos;état, dont les totaux les laissent de côté.</translation>
    </message>
    <message>
        <source>%1 - %2, period %3</source>
        <translation>%1 - %2, période %3</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Compte</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Current period</source>
        <translation>Période courante</translation>
    </message>
    <message>
        <source>Year to date</source>
        <translation>Cumul de l&apos;exercice</translation>
    </message>
    <message>
        <source>Last year</source>
        <translation>Exercice précédent</translation>
    </message>
    <message>
        <source>Budget</source>
        <translation>Budget</translation>
    </message>
    <message>
        <source>%1 - %2, period %3 ending %4</source>
        <translation>%1 - %2, période %3 se terminant le %4</translation>
    </message>
</context>
<context>
    <name>gl12</name>
    <message>
        <source>Bank reconciliation</source>
        <translation>Conciliation bancaire</translation>
    </message>
    <message>
        <source>The bank account to reconcile</source>
        <translation>Le compte bancaire à concilier</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Compte</translation>
    </message>
    <message>
        <source>The date of the bank statement</source>
        <translation>La date du relevé bancaire</translation>
    </message>
    <message>
        <source>Statement date</source>
        <translation>Date du relevé</translation>
    </message>
    <message>
        <source>The closing balance of the bank statement</source>
        <translation>Le solde de clôture du relevé bancaire</translation>
    </message>
    <message>
        <source>Statement balance</source>
        <translation>Solde du relevé</translation>
    </message>
    <message>
        <source>Cleared</source>
        <translation>Pointée</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Entry</source>
        <translation>Écriture</translation>
    </message>
    <message>
        <source>Reference</source>
        <translation>Référence</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Texte</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Montant</translation>
    </message>
    <message>
        <source>Space ticks the lines the statement shows</source>
        <translation>La barre d&apos;espace pointe les lignes que montre le relevé</translation>
    </message>
    <message>
        <source>Cleared balance</source>
        <translation>Solde pointé</translation>
    </message>
    <message>
        <source>Difference</source>
        <translation>Écart</translation>
    </message>
    <message>
        <source>Book balance</source>
        <translation>Solde aux livres</translation>
    </message>
    <message>
        <source>Reconciled by reconciliation %1</source>
        <translation>Pointée par la conciliation %1</translation>
    </message>
    <message>
        <source>Choose the bank account first.</source>
        <translation>Choisissez d&apos;abord le compte bancaire.</translation>
    </message>
    <message>
        <source>Type the statement&apos;s closing balance as an amount.</source>
        <translation>Tapez le solde de clôture du relevé sous forme de montant.</translation>
    </message>
    <message>
        <source>The difference is %1: a reconciliation is saved only when it is zero.</source>
        <translation>L&apos;écart est de %1 : une conciliation n&apos;est enregistrée que lorsqu&apos;il est nul.</translation>
    </message>
    <message>
        <source>Reconciliation %1 saved.</source>
        <translation>Conciliation %1 enregistrée.</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Enregistrer</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Fermer</translation>
    </message>
    <message>
        <source>Last reconciliation</source>
        <translation>Dernière conciliation</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Aucune</translation>
    </message>
    <message>
        <source>%1, statement of %2: %3</source>
        <translation>%1, relevé du %2 : %3</translation>
    </message>
</context>
<context>
    <name>gl13</name>
    <message>
        <source>End of month procedure</source>
        <translation>Procédure de fin de mois</translation>
    </message>
    <message>
        <source>Fiscal year from %1 to %2, period %3 of %4: from %5 to %6.</source>
        <translation>Exercice du %1 au %2, période %3 sur %4 : du %5 au %6.</translation>
    </message>
    <message>
        <source>Every period of the year is closed: the year end comes next.</source>
        <translation>Toutes les périodes de l&apos;exercice sont fermées : la fin d&apos;année vient ensuite.</translation>
    </message>
    <message>
        <source>Closing the period stops any posting into it and opens the next. Only restoring a backup undoes it.</source>
        <translation>Fermer la période empêche tout report dans celle-ci et ouvre la suivante. Seule la restauration d&apos;une copie de sécurité l&apos;annule.</translation>
    </message>
    <message>
        <source>&amp;Close period %1</source>
        <translation>&amp;Fermer la période %1</translation>
    </message>
    <message>
        <source>Close period %1 (%2 to %3) and open period %4? Nothing can be posted into it afterwards, and only restoring a backup undoes this.</source>
        <translation>Fermer la période %1 (du %2 au %3) et ouvrir la période %4 ? Rien ne pourra plus y être reporté, et seule la restauration d&apos;une copie de sécurité l&apos;annule.</translation>
    </message>
    <message>
        <source>Close period %1 (%2 to %3), the last of the year? Nothing can be posted into the year afterwards until its year end, and only restoring a backup undoes this.</source>
        <translation>Fermer la période %1 (du %2 au %3), la dernière de l&apos;exercice ? Rien ne pourra plus être reporté dans l&apos;exercice avant sa fin d&apos;année, et seule la restauration d&apos;une copie de sécurité l&apos;annule.</translation>
    </message>
    <message>
        <source>Period %1 is closed; period %2 is open.</source>
        <translation>La période %1 est fermée ; la période %2 est ouverte.</translation>
    </message>
    <message>
        <source>Period %1 is closed: every period of the year is closed and the year end comes next.</source>
        <translation>La période %1 est fermée : toutes les périodes de l&apos;exercice sont fermées et la fin d&apos;année vient ensuite.</translation>
    </message>
</context>
<context>
    <name>gl14</name>
    <message>
        <source>End of year procedure</source>
        <translation>Procédure de fin d&apos;année</translation>
    </message>
    <message>
        <source>Fiscal year from %1 to %2; the next begins on %3. Revenue and expense close into account %4.</source>
        <translation>Exercice du %1 au %2 ; le suivant commence le %3. Les revenus et les dépenses sont fermés dans le compte %4.</translation>
    </message>
    <message>
        <source>The year&apos;s balances become last year&apos;s, revenue and expense accounts start the new year at zero and the balance sheet is carried forward. Only restoring a backup undoes it.</source>
        <translation>Les soldes de l&apos;exercice deviennent ceux de l&apos;exercice précédent, les comptes de revenus et de dépenses commencent le nouvel exercice à zéro et le bilan est reporté. Seule la restauration d&apos;une copie de sécurité l&apos;annule.</translation>
    </message>
    <message>
        <source>&amp;Close the year</source>
        <translation>&amp;Fermer l&apos;exercice</translation>
    </message>
    <message>
        <source>Batches %1 are not posted yet: post or delete them before the year end.</source>
        <translation>Les lots %1 ne sont pas encore reportés : reportez-les ou supprimez-les avant la fin d&apos;année.</translation>
    </message>
    <message>
        <source>Close the fiscal year from %1 to %2 and begin the next on %3? Nothing can be posted into the year afterwards, and only restoring a backup undoes this.</source>
        <translation>Fermer l&apos;exercice du %1 au %2 et commencer le suivant le %3 ? Rien ne pourra plus être reporté dans l&apos;exercice, et seule la restauration d&apos;une copie de sécurité l&apos;annule.</translation>
    </message>
    <message>
        <source>The fiscal year from %1 to %2 is closed; the year from %3 is open.</source>
        <translation>L&apos;exercice du %1 au %2 est fermé ; l&apos;exercice à partir du %3 est ouvert.</translation>
    </message>
    <message>
        <source>The retained earnings account is not set: set it in the maintenance of parameters before the year end.</source>
        <translation>Le compte des bénéfices non répartis n&apos;est pas fixé : fixez-le dans la maintenance des paramètres avant la fin d&apos;année.</translation>
    </message>
</context>
<context>
    <name>gl15</name>
    <message>
        <source>Chart of accounts</source>
        <translation>Charte des comptes</translation>
    </message>
    <message>
        <source>Account #</source>
        <translation># Compte</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Summarize</source>
        <translation>Sommaire</translation>
    </message>
</context>
<context>
    <name>gl16</name>
    <message>
        <source>Tax 1 and Tax 2 report</source>
        <translation>Rapport Tax 1 et Tax 2</translation>
    </message>
    <message>
        <source>Tax 1</source>
        <translation>Tax 1</translation>
    </message>
    <message>
        <source>Tax 2</source>
        <translation>Tax 2</translation>
    </message>
    <message>
        <source>GST/HST and QST report</source>
        <translation>Rapport TPS/TVH et TVQ</translation>
    </message>
    <message>
        <source>GST/HST</source>
        <translation>TPS/TVH</translation>
    </message>
    <message>
        <source>QST</source>
        <translation>TVQ</translation>
    </message>
    <message>
        <source>The first date of the entries counted</source>
        <translation>La première date des écritures comptées</translation>
    </message>
    <message>
        <source>The last date of the entries counted</source>
        <translation>La dernière date des écritures comptées</translation>
    </message>
    <message>
        <source>From</source>
        <translation>Du</translation>
    </message>
    <message>
        <source>To</source>
        <translation>Au</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>The first date is after the last.</source>
        <translation>La première date est après la dernière.</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Net amount to claim</source>
        <translation>Montant net à réclamer</translation>
    </message>
    <message>
        <source>Net amount to remit</source>
        <translation>Montant net à remettre</translation>
    </message>
    <message>
        <source>%1 - %2, from %3 to %4</source>
        <translation>%1 - %2, du %3 au %4</translation>
    </message>
    <message>
        <source>Tax</source>
        <translation>Taxe</translation>
    </message>
    <message>
        <source>Tax collected</source>
        <translation>Taxe perçue</translation>
    </message>
    <message>
        <source>Input tax credits</source>
        <translation>Crédits de taxe sur les intrants</translation>
    </message>
    <message>
        <source>Net</source>
        <translation>Net</translation>
    </message>
</context>
<context>
    <name>gl18</name>
    <message>
        <source>Maintenance of reports</source>
        <translation>Maintenance des rapports</translation>
    </message>
    <message>
        <source>&amp;Code</source>
        <translation>&amp;Code</translation>
    </message>
    <message>
        <source>&amp;Title</source>
        <translation>&amp;Titre</translation>
    </message>
    <message>
        <source>T&amp;able</source>
        <translation>T&amp;able</translation>
    </message>
    <message>
        <source>Col&amp;umns</source>
        <translation>Co&amp;lonnes</translation>
    </message>
    <message>
        <source>T&amp;otals</source>
        <translation>T&amp;otaux</translation>
    </message>
    <message>
        <source>Filters</source>
        <translation>Filtres</translation>
    </message>
    <message>
        <source>&amp;Sort by</source>
        <translation>T&amp;rier par</translation>
    </message>
    <message>
        <source>&amp;Descending</source>
        <translation>Ordre &amp;décroissant</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Nouveau</translation>
    </message>
    <message>
        <source>Sa&amp;ve</source>
        <translation>&amp;Enregistrer</translation>
    </message>
    <message>
        <source>De&amp;lete</source>
        <translation>&amp;Supprimer</translation>
    </message>
    <message>
        <source>Clos&amp;e</source>
        <translation>&amp;Fermer</translation>
    </message>
    <message>
        <source>(the table&apos;s order)</source>
        <translation>(l&apos;ordre de la table)</translation>
    </message>
    <message>
        <source>Delete the report %1?</source>
        <translation>Supprimer le rapport %1 ?</translation>
    </message>
    <message>
        <source>The module &quot;%1&quot; has no reports.</source>
        <translation>Le module « %1 » n&apos;a pas de rapports.</translation>
    </message>
    <message>
        <source>Save the changes to the report?</source>
        <translation>Enregistrer les modifications du rapport ?</translation>
    </message>
    <message>
        <source>&amp;Heading</source>
        <translation>&amp;Intitulé</translation>
    </message>
    <message>
        <source>U&amp;p</source>
        <translation>Plus &amp;haut</translation>
    </message>
    <message>
        <source>Do&amp;wn</source>
        <translation>Plus &amp;bas</translation>
    </message>
</context>
<context>
    <name>gl19</name>
    <message>
        <source>The module &quot;%1&quot; has no reports.</source>
        <translation>Le module « %1 » n&apos;a pas de rapports.</translation>
    </message>
    <message>
        <source>No report is defined yet: make one with the option Maintenance of reports.</source>
        <translation>Aucun rapport n&apos;est encore défini : créez-en un avec l&apos;option Maintenance des rapports.</translation>
    </message>
    <message>
        <source>Print reports</source>
        <translation>Impression des rapports</translation>
    </message>
    <message>
        <source>&amp;Preview</source>
        <translation>&amp;Aperçu</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Fermer</translation>
    </message>
</context>
<context>
    <name>glfs</name>
    <message>
        <source>Heading</source>
        <translation>Titre</translation>
    </message>
    <message>
        <source>Accounts</source>
        <translation>Comptes</translation>
    </message>
    <message>
        <source>Net income</source>
        <translation>Bénéfice net</translation>
    </message>
    <message>
        <source>Subtotal</source>
        <translation>Sous-total</translation>
    </message>
    <message>
        <source>Maintenance of financial statements</source>
        <translation>Maintenance des états financiers</translation>
    </message>
    <message>
        <source>Statement</source>
        <translation>État</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titre</translation>
    </message>
    <message>
        <source>French title</source>
        <translation>Titre français</translation>
    </message>
    <message>
        <source>Balance sheet</source>
        <translation>Bilan</translation>
    </message>
    <message>
        <source>Income statement</source>
        <translation>État des résultats</translation>
    </message>
    <message>
        <source>Kind of statement</source>
        <translation>Genre d&apos;état</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Ligne</translation>
    </message>
    <message>
        <source>Caption</source>
        <translation>Libellé</translation>
    </message>
    <message>
        <source>From</source>
        <translation>De</translation>
    </message>
    <message>
        <source>To</source>
        <translation>À</translation>
    </message>
    <message>
        <source>Level</source>
        <translation>Niveau</translation>
    </message>
    <message>
        <source>Sign</source>
        <translation>Signe</translation>
    </message>
    <message>
        <source>Lines</source>
        <translation>Lignes</translation>
    </message>
    <message>
        <source>Kind of line</source>
        <translation>Genre de ligne</translation>
    </message>
    <message>
        <source>French caption</source>
        <translation>Libellé français</translation>
    </message>
    <message>
        <source>to</source>
        <translation>à</translation>
    </message>
    <message>
        <source>Range of accounts</source>
        <translation>Intervalle de comptes</translation>
    </message>
    <message>
        <source>A subtotal adds the lines since the last subtotal of its level or a higher one</source>
        <translation>Un sous-total additionne les lignes depuis le dernier sous-total de son niveau ou d&apos;un niveau supérieur</translation>
    </message>
    <message>
        <source>Subtotal level</source>
        <translation>Niveau du sous-total</translation>
    </message>
    <message>
        <source>Credit balances s&amp;hown positive</source>
        <translation>Soldes créditeurs &amp;montrés positifs</translation>
    </message>
    <message>
        <source>One row &amp;per account</source>
        <translation>Une ligne &amp;par compte</translation>
    </message>
    <message>
        <source>&amp;New statement</source>
        <translation>&amp;Nouvel état</translation>
    </message>
    <message>
        <source>Delete state&amp;ment</source>
        <translation>Détr&amp;uire l&apos;état</translation>
    </message>
    <message>
        <source>&amp;Add line</source>
        <translation>&amp;Ajouter une ligne</translation>
    </message>
    <message>
        <source>&amp;Delete line</source>
        <translation>&amp;Détruire la ligne</translation>
    </message>
    <message>
        <source>Move &amp;up</source>
        <translation>Vers le &amp;haut</translation>
    </message>
    <message>
        <source>Move do&amp;wn</source>
        <translation>Vers le &amp;bas</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Enregistrer</translation>
    </message>
    <message>
        <source>C&amp;lose</source>
        <translation>&amp;Fermer</translation>
    </message>
    <message>
        <source>(new statement)</source>
        <translation>(nouvel état)</translation>
    </message>
    <message>
        <source>The statement has no title.</source>
        <translation>L&apos;état n&apos;a pas de titre.</translation>
    </message>
    <message>
        <source>Line %1 has no caption.</source>
        <translation>La ligne %1 n&apos;a pas de libellé.</translation>
    </message>
    <message>
        <source>Line %1: the accounts run from a first account to a last one, the first not after the last.</source>
        <translation>Ligne %1 : les comptes vont d&apos;un premier compte à un dernier, le premier ne venant pas après le dernier.</translation>
    </message>
    <message>
        <source>Save the changes to the statement &quot;%1&quot;?</source>
        <translation>Enregistrer les modifications de l&apos;état « %1 » ?</translation>
    </message>
    <message>
        <source>Delete the statement &quot;%1&quot;?</source>
        <translation>Détruire l&apos;état « %1 » ?</translation>
    </message>
    <message>
        <source>Cr +</source>
        <translation>Ct +</translation>
    </message>
    <message>
        <source>Dr +</source>
        <translation>Dt +</translation>
    </message>
</context>
<context>
    <name>mcomP</name>
    <message>
        <source>Maintenance of companies</source>
        <translation>Maintenance des compagnies</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Numéro</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>Address (continued)</source>
        <translation>Adresse (suite)</translation>
    </message>
    <message>
        <source>City</source>
        <translation>Ville</translation>
    </message>
    <message>
        <source>Province</source>
        <translation>Province</translation>
    </message>
    <message>
        <source>Country</source>
        <translation>Pays</translation>
    </message>
    <message>
        <source>Postal code</source>
        <translation>Code postal</translation>
    </message>
    <message>
        <source>Telephone</source>
        <translation>Téléphone</translation>
    </message>
    <message>
        <source>Contact</source>
        <translation>Contact</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Mot de passe</translation>
    </message>
    <message>
        <source>Remove the password</source>
        <translation>Enlever le mot de passe</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Non</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Oui</translation>
    </message>
    <message>
        <source>The number of a company is a whole number above 0.</source>
        <translation>Le numéro d&apos;une compagnie est un nombre entier plus grand que 0.</translation>
    </message>
    <message>
        <source>The number of a company names its folder and cannot be changed.</source>
        <translation>Le numéro d&apos;une compagnie nomme son dossier et ne peut pas être changé.</translation>
    </message>
    <message>
        <source>%1 is the company in use and cannot be removed.</source>
        <translation>%1 est la compagnie en usage et ne peut pas être supprimée.</translation>
    </message>
    <message>
        <source>To remove %1 from the list of companies, type its name. Its folder and tables are kept.</source>
        <translation>Pour enlever %1 de la liste des compagnies, tapez son nom. Son dossier et ses tables sont conservés.</translation>
    </message>
</context>
<context>
    <name>pagetemp</name>
    <message>
        <source>Employees</source>
        <translation>Employés</translation>
    </message>
    <message>
        <source>Employee #</source>
        <translation># Employé</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
</context>
<context>
    <name>tb01</name>
    <message>
        <source>Maintenance of files</source>
        <translation>Maintenance des dossiers</translation>
    </message>
    <message>
        <source>File #</source>
        <translation># Dossier</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Client</source>
        <translation>Client</translation>
    </message>
    <message>
        <source>There is no client to open a file for.</source>
        <translation>Il n&apos;y a aucun client pour qui ouvrir un dossier.</translation>
    </message>
    <message>
        <source>File %1 of client %2</source>
        <translation>le dossier %1 du client %2</translation>
    </message>
    <message>
        <source>file %1 of client %2</source>
        <translation>du dossier %1 du client %2</translation>
    </message>
</context>
<context>
    <name>tb02</name>
    <message>
        <source>Maintenance of tasks</source>
        <translation>Maintenance des tâches</translation>
    </message>
    <message>
        <source>Task #</source>
        <translation># Tâche</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Task type</source>
        <translation>Type de tâche</translation>
    </message>
    <message>
        <source>Rate</source>
        <translation>Taux</translation>
    </message>
    <message>
        <source>Rate type</source>
        <translation>Type de taux</translation>
    </message>
    <message>
        <source>Hours this month</source>
        <translation>Heures du mois</translation>
    </message>
    <message>
        <source>Amount this month</source>
        <translation>Montant du mois</translation>
    </message>
    <message>
        <source>Hours this year</source>
        <translation>Heures de l&apos;année</translation>
    </message>
    <message>
        <source>Amount this year</source>
        <translation>Montant de l&apos;année</translation>
    </message>
    <message>
        <source>Last entry</source>
        <translation>Dernière entrée</translation>
    </message>
    <message>
        <source>Task %1</source>
        <translation>la tâche %1</translation>
    </message>
    <message>
        <source>task %1</source>
        <translation>de la tâche %1</translation>
    </message>
</context>
<context>
    <name>tb04</name>
    <message>
        <source>List of time sheet entries</source>
        <translation>Liste du temps</translation>
    </message>
    <message>
        <source>List of time sheet entries from %1 to %2</source>
        <translation>Liste du temps du %1 au %2</translation>
    </message>
    <message>
        <source>All employees</source>
        <translation>Tous les employés</translation>
    </message>
    <message>
        <source>Employee</source>
        <translation>Employé</translation>
    </message>
    <message>
        <source>From</source>
        <translation>Du</translation>
    </message>
    <message>
        <source>To</source>
        <translation>Au</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>The first date is after the last.</source>
        <translation>La première date est après la dernière.</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Client</source>
        <translation>Client</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Dossier</translation>
    </message>
    <message>
        <source>Task</source>
        <translation>Tâche</translation>
    </message>
    <message>
        <source>Hours</source>
        <translation>Heures</translation>
    </message>
    <message>
        <source>Rate</source>
        <translation>Taux</translation>
    </message>
    <message>
        <source>Pay</source>
        <translation>Paie</translation>
    </message>
    <message>
        <source>The first date of the entries listed</source>
        <translation>La première date des entrées listées</translation>
    </message>
    <message>
        <source>The last date of the entries listed</source>
        <translation>La dernière date des entrées listées</translation>
    </message>
    <message>
        <source>The employee whose entries are listed</source>
        <translation>L&apos;employé dont les entrées sont listées</translation>
    </message>
</context>
<context>
    <name>tb101</name>
    <message>
        <source>List of files</source>
        <translation>Liste des dossiers</translation>
    </message>
    <message>
        <source>Client #</source>
        <translation># Client</translation>
    </message>
    <message>
        <source>File #</source>
        <translation># Dossier</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Description</translation>
    </message>
</context>
<context>
    <name>tb102</name>
    <message>
        <source>List of tasks</source>
        <translation>Liste des tâches</translation>
    </message>
    <message>
        <source>Task #</source>
        <translation># Tâche</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Task type</source>
        <translation>Type de tâche</translation>
    </message>
    <message>
        <source>Rate</source>
        <translation>Taux</translation>
    </message>
    <message>
        <source>Rate type</source>
        <translation>Type de taux</translation>
    </message>
</context>
<context>
    <name>tb13</name>
    <message>
        <source>Employee #</source>
        <translation># Employé</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>Address (continued)</source>
        <translation>Adresse (suite)</translation>
    </message>
    <message>
        <source>City</source>
        <translation>Ville</translation>
    </message>
    <message>
        <source>Province</source>
        <translation>Province</translation>
    </message>
    <message>
        <source>Province code</source>
        <translation>Code de province</translation>
    </message>
    <message>
        <source>Postal code</source>
        <translation>Code postal</translation>
    </message>
    <message>
        <source>Telephone</source>
        <translation>Téléphone</translation>
    </message>
    <message>
        <source>Occupation</source>
        <translation>Occupation</translation>
    </message>
    <message>
        <source>Social insurance number</source>
        <translation>Numéro d&apos;assurance sociale</translation>
    </message>
    <message>
        <source>Birth date</source>
        <translation>Date de naissance</translation>
    </message>
    <message>
        <source>Start date</source>
        <translation>Date d&apos;entrée</translation>
    </message>
    <message>
        <source>End date</source>
        <translation>Date de départ</translation>
    </message>
    <message>
        <source>Pension plan</source>
        <translation>Régime de retraite</translation>
    </message>
    <message>
        <source>Department</source>
        <translation>Département</translation>
    </message>
    <message>
        <source>Bank account</source>
        <translation>Compte bancaire</translation>
    </message>
    <message>
        <source>Active</source>
        <translation>Actif</translation>
    </message>
    <message>
        <source>Fixed calculation</source>
        <translation>Calcul fixe</translation>
    </message>
    <message>
        <source>Paid by the hour</source>
        <translation>Payé à l&apos;heure</translation>
    </message>
    <message>
        <source>Pay periods</source>
        <translation>Périodes de paie</translation>
    </message>
    <message>
        <source>Commission periods</source>
        <translation>Périodes de commission</translation>
    </message>
    <message>
        <source>Hours</source>
        <translation>Heures</translation>
    </message>
    <message>
        <source>Hourly rate</source>
        <translation>Taux horaire</translation>
    </message>
    <message>
        <source>Hours per period</source>
        <translation>Heures par période</translation>
    </message>
    <message>
        <source>Employment insurance rate</source>
        <translation>Taux d&apos;assurance-emploi</translation>
    </message>
    <message>
        <source>Vacation rate</source>
        <translation>Taux de vacances</translation>
    </message>
    <message>
        <source>Gross pay</source>
        <translation>Salaire brut</translation>
    </message>
    <message>
        <source>Taxable benefits</source>
        <translation>Avantages imposables</translation>
    </message>
    <message>
        <source>TD1 amount</source>
        <translation>Montant TD1</translation>
    </message>
    <message>
        <source>MR-19 line 17</source>
        <translation>MR-19 ligne 17</translation>
    </message>
    <message>
        <source>Time clock rate</source>
        <translation>Taux de l&apos;horloge</translation>
    </message>
    <message>
        <source>MR-19 line 12</source>
        <translation>MR-19 ligne 12</translation>
    </message>
    <message>
        <source>TD3 amount</source>
        <translation>Montant TD3</translation>
    </message>
    <message>
        <source>MR-19 line 23</source>
        <translation>MR-19 ligne 23</translation>
    </message>
    <message>
        <source>Alimony this year</source>
        <translation>Pension alimentaire de l&apos;année</translation>
    </message>
    <message>
        <source>Alimony</source>
        <translation>Pension alimentaire</translation>
    </message>
    <message>
        <source>Tax code</source>
        <translation>Code d&apos;impôt</translation>
    </message>
    <message>
        <source>Commission rate</source>
        <translation>Taux de commission</translation>
    </message>
    <message>
        <source>Federal benefits</source>
        <translation>Avantages fédéraux</translation>
    </message>
    <message>
        <source>Provincial benefits</source>
        <translation>Avantages provinciaux</translation>
    </message>
    <message>
        <source>Federal benefits this year</source>
        <translation>Avantages fédéraux de l&apos;année</translation>
    </message>
    <message>
        <source>Taxable benefits this year</source>
        <translation>Avantages imposables de l&apos;année</translation>
    </message>
    <message>
        <source>Provincial benefits this year</source>
        <translation>Avantages provinciaux de l&apos;année</translation>
    </message>
    <message>
        <source>TD3 this year</source>
        <translation>TD3 de l&apos;année</translation>
    </message>
    <message>
        <source>MR-19 line 23 this year</source>
        <translation>MR-19 ligne 23 de l&apos;année</translation>
    </message>
    <message>
        <source>Gross pay this year</source>
        <translation>Salaire brut de l&apos;année</translation>
    </message>
    <message>
        <source>Hours this year</source>
        <translation>Heures de l&apos;année</translation>
    </message>
    <message>
        <source>Non-taxable this year</source>
        <translation>Non imposable de l&apos;année</translation>
    </message>
    <message>
        <source>Commissions this year</source>
        <translation>Commissions de l&apos;année</translation>
    </message>
    <message>
        <source>Employment insurance this year</source>
        <translation>Assurance-emploi de l&apos;année</translation>
    </message>
    <message>
        <source>QPP this year</source>
        <translation>RRQ de l&apos;année</translation>
    </message>
    <message>
        <source>CPP this year</source>
        <translation>RPC de l&apos;année</translation>
    </message>
    <message>
        <source>Insurable earnings this year</source>
        <translation>Gains assurables de l&apos;année</translation>
    </message>
    <message>
        <source>QPP earnings this year</source>
        <translation>Gains RRQ de l&apos;année</translation>
    </message>
    <message>
        <source>CPP earnings this year</source>
        <translation>Gains RPC de l&apos;année</translation>
    </message>
    <message>
        <source>Net pay this year</source>
        <translation>Salaire net de l&apos;année</translation>
    </message>
    <message>
        <source>Pension this year</source>
        <translation>Retraite de l&apos;année</translation>
    </message>
    <message>
        <source>Federal tax this year</source>
        <translation>Impôt fédéral de l&apos;année</translation>
    </message>
    <message>
        <source>Provincial tax this year</source>
        <translation>Impôt provincial de l&apos;année</translation>
    </message>
    <message>
        <source>Vacation pay this year</source>
        <translation>Paie de vacances de l&apos;année</translation>
    </message>
    <message>
        <source>Female</source>
        <translation>Femme</translation>
    </message>
    <message>
        <source>High school</source>
        <translation>Secondaire</translation>
    </message>
    <message>
        <source>College</source>
        <translation>Collège</translation>
    </message>
    <message>
        <source>University</source>
        <translation>Université</translation>
    </message>
    <message>
        <source>Master&apos;s</source>
        <translation>Maîtrise</translation>
    </message>
    <message>
        <source>Doctorate</source>
        <translation>Doctorat</translation>
    </message>
    <message>
        <source>College diploma</source>
        <translation>Diplôme collégial</translation>
    </message>
    <message>
        <source>University degree</source>
        <translation>Diplôme universitaire</translation>
    </message>
    <message>
        <source>Master&apos;s degree</source>
        <translation>Diplôme de maîtrise</translation>
    </message>
    <message>
        <source>Doctoral degree</source>
        <translation>Diplôme de doctorat</translation>
    </message>
    <message>
        <source>Spouse</source>
        <translation>Conjoint</translation>
    </message>
    <message>
        <source>Children</source>
        <translation>Enfants</translation>
    </message>
    <message>
        <source>Emergency telephone</source>
        <translation>Téléphone en cas d&apos;urgence</translation>
    </message>
    <message>
        <source>Starting pay</source>
        <translation>Salaire de départ</translation>
    </message>
    <message>
        <source>Started by the hour</source>
        <translation>Débuté à l&apos;heure</translation>
    </message>
    <message>
        <source>Starting position</source>
        <translation>Poste de départ</translation>
    </message>
    <message>
        <source>Current pay</source>
        <translation>Salaire actuel</translation>
    </message>
    <message>
        <source>Now by the hour</source>
        <translation>Actuellement à l&apos;heure</translation>
    </message>
    <message>
        <source>Current position</source>
        <translation>Poste actuel</translation>
    </message>
    <message>
        <source>Vacation entitlement</source>
        <translation>Vacances accordées</translation>
    </message>
    <message>
        <source>Career objectives</source>
        <translation>Objectifs de carrière</translation>
    </message>
    <message>
        <source>Next review</source>
        <translation>Prochaine évaluation</translation>
    </message>
    <message>
        <source>Current review</source>
        <translation>Évaluation actuelle</translation>
    </message>
    <message>
        <source>Current: excellent</source>
        <translation>Actuelle : excellent</translation>
    </message>
    <message>
        <source>Current: very good</source>
        <translation>Actuelle : très bien</translation>
    </message>
    <message>
        <source>Current: good</source>
        <translation>Actuelle : bien</translation>
    </message>
    <message>
        <source>Current: satisfactory</source>
        <translation>Actuelle : satisfaisant</translation>
    </message>
    <message>
        <source>Current: other</source>
        <translation>Actuelle : autre</translation>
    </message>
    <message>
        <source>Current review notes</source>
        <translation>Notes de l&apos;évaluation actuelle</translation>
    </message>
    <message>
        <source>Previous review</source>
        <translation>Évaluation précédente</translation>
    </message>
    <message>
        <source>Previous: excellent</source>
        <translation>Précédente : excellent</translation>
    </message>
    <message>
        <source>Previous: very good</source>
        <translation>Précédente : très bien</translation>
    </message>
    <message>
        <source>Previous: good</source>
        <translation>Précédente : bien</translation>
    </message>
    <message>
        <source>Previous: satisfactory</source>
        <translation>Précédente : satisfaisant</translation>
    </message>
    <message>
        <source>Previous: other</source>
        <translation>Précédente : autre</translation>
    </message>
    <message>
        <source>Previous review notes</source>
        <translation>Notes de l&apos;évaluation précédente</translation>
    </message>
    <message>
        <source>Pay number</source>
        <translation>Numéro de paie</translation>
    </message>
    <message>
        <source>Bonus this year</source>
        <translation>Prime de l&apos;année</translation>
    </message>
    <message>
        <source>MR-19 line 17 this year</source>
        <translation>MR-19 ligne 17 de l&apos;année</translation>
    </message>
    <message>
        <source>Maintenance of employees</source>
        <translation>Maintenance des employés</translation>
    </message>
    <message>
        <source>Identity</source>
        <translation>Identité</translation>
    </message>
    <message>
        <source>Employment and rates</source>
        <translation>Emploi et taux</translation>
    </message>
    <message>
        <source>Taxes and deductions</source>
        <translation>Impôts et retenues</translation>
    </message>
    <message>
        <source>Year to date</source>
        <translation>Cumulatifs de l&apos;année</translation>
    </message>
    <message>
        <source>Training and reviews</source>
        <translation>Formation et évaluations</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Oui</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Non</translation>
    </message>
    <message>
        <source>Employee %1</source>
        <translation>l&apos;employé %1</translation>
    </message>
    <message>
        <source>employee %1</source>
        <translation>de l&apos;employé %1</translation>
    </message>
    <message>
        <source>Deduction %1</source>
        <translation>Retenue %1</translation>
    </message>
    <message>
        <source>Deduction %1: percentage</source>
        <translation>Retenue %1 : pourcentage</translation>
    </message>
    <message>
        <source>Deduction %1: before tax</source>
        <translation>Retenue %1 : avant impôt</translation>
    </message>
    <message>
        <source>Deduction %1 this year</source>
        <translation>Retenue %1 de l&apos;année</translation>
    </message>
    <message>
        <source>Vacation %1 from</source>
        <translation>Vacances %1 du</translation>
    </message>
    <message>
        <source>Vacation %1 to</source>
        <translation>Vacances %1 au</translation>
    </message>
    <message>
        <source>Course %1</source>
        <translation>Cours %1</translation>
    </message>
    <message>
        <source>Course %1 date</source>
        <translation>Date du cours %1</translation>
    </message>
    <message>
        <source>Course %1 hours</source>
        <translation>Heures du cours %1</translation>
    </message>
    <message>
        <source>Course %1 in house</source>
        <translation>Cours %1 à l&apos;interne</translation>
    </message>
    <message>
        <source>Course %1 completed</source>
        <translation>Cours %1 terminé</translation>
    </message>
</context>
<context>
    <name>tb18</name>
    <message>
        <source>List of employees</source>
        <translation>Liste des employés</translation>
    </message>
    <message>
        <source>Employee #</source>
        <translation># Employé</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Telephone</source>
        <translation>Téléphone</translation>
    </message>
    <message>
        <source>City</source>
        <translation>Ville</translation>
    </message>
    <message>
        <source>Occupation</source>
        <translation>Occupation</translation>
    </message>
    <message>
        <source>Start date</source>
        <translation>Date d&apos;entrée</translation>
    </message>
    <message>
        <source>Time clock rate</source>
        <translation>Taux de l&apos;horloge</translation>
    </message>
</context>
<context>
    <name>tbgetfile</name>
    <message>
        <source>Files of client %1</source>
        <translation>Dossiers du client %1</translation>
    </message>
    <message>
        <source>File #</source>
        <translation># Dossier</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Description</translation>
    </message>
</context>
<context>
    <name>tbgettask</name>
    <message>
        <source>Tasks</source>
        <translation>Tâches</translation>
    </message>
    <message>
        <source>Task #</source>
        <translation># Tâche</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Rate</source>
        <translation>Taux</translation>
    </message>
</context>
<context>
    <name>toolkit</name>
    <message>
        <source>Back up the installation</source>
        <translation>Sauvegarder l&apos;installation</translation>
    </message>
    <message>
        <source>Backups (*.tar)</source>
        <translation>Sauvegardes (*.tar)</translation>
    </message>
    <message>
        <source>The installation is backed up to %1.</source>
        <translation>L&apos;installation est sauvegardée dans %1.</translation>
    </message>
    <message>
        <source>Back up the installation first?</source>
        <translation>Faire d&apos;abord une copie de sécurité de l&apos;installation ?</translation>
    </message>
</context>
<context>
    <name>ut02</name>
    <message>
        <source>Maintenance of parameters</source>
        <translation>Maintenance des paramètres</translation>
    </message>
    <message>
        <source>Canadian (GST/HST and QST, cheque)</source>
        <translation>Canadien (TPS/TVH et TVQ, chèque)</translation>
    </message>
    <message>
        <source>International (Tax 1 and Tax 2, check)</source>
        <translation>International (Tax 1 et Tax 2, check)</translation>
    </message>
    <message>
        <source>Before the amount ($12.50)</source>
        <translation>Avant le montant ($12.50)</translation>
    </message>
    <message>
        <source>After the amount (12.50$)</source>
        <translation>Après le montant (12.50$)</translation>
    </message>
    <message>
        <source>Menu captions</source>
        <translation>Libellés des menus</translation>
    </message>
    <message>
        <source>Date format</source>
        <translation>Format de date</translation>
    </message>
    <message>
        <source>Currency symbol</source>
        <translation>Symbole monétaire</translation>
    </message>
    <message>
        <source>Currency symbol position</source>
        <translation>Position du symbole monétaire</translation>
    </message>
    <message>
        <source>Date and currency formats take effect at the next start.</source>
        <translation>Les formats de date et de monnaie s&apos;appliquent au prochain démarrage.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a date format: use day (DD), month (MM) and year (YYYY) once each, between one separator, as in DD/MM/YYYY.</source>
        <translation>« %1 » n&apos;est pas un format de date : utilisez le jour (DD), le mois (MM) et l&apos;année (YYYY) une fois chacun, avec un seul séparateur, comme dans DD/MM/YYYY.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a currency symbol: 1 to 7 characters, without digits or blanks.</source>
        <translation>« %1 » n&apos;est pas un symbole monétaire : 1 à 7 caractères, sans chiffres ni blancs.</translation>
    </message>
    <message>
        <source>The tax names and words the menus use</source>
        <translation>Les noms des taxes et les mots qu&apos;emploient les menus</translation>
    </message>
    <message>
        <source>How every window and list writes dates</source>
        <translation>La façon dont chaque fenêtre et chaque liste écrit les dates</translation>
    </message>
    <message>
        <source>The symbol shown with amounts</source>
        <translation>Le symbole affiché avec les montants</translation>
    </message>
    <message>
        <source>Whether the symbol comes before or after amounts</source>
        <translation>Si le symbole vient avant ou après les montants</translation>
    </message>
    <message>
        <source>&amp;Back up the installation...</source>
        <translation>&amp;Sauvegarder l&apos;installation...</translation>
    </message>
    <message>
        <source>Writes every company&apos;s tables and the settings into one file, which tessellan-setup --restore puts back</source>
        <translation>Écrit les tables de chaque compagnie et les réglages dans un seul fichier, que tessellan-setup --restore remet en place</translation>
    </message>
    <message>
        <source>The first day of the current fiscal year</source>
        <translation>Le premier jour de l&apos;exercice en cours</translation>
    </message>
    <message>
        <source>Fiscal year start</source>
        <translation>Début de l&apos;exercice</translation>
    </message>
    <message>
        <source>12 periods of a month</source>
        <translation>12 périodes d&apos;un mois</translation>
    </message>
    <message>
        <source>13 periods of four weeks</source>
        <translation>13 périodes de quatre semaines</translation>
    </message>
    <message>
        <source>How the fiscal year is divided into periods</source>
        <translation>La façon dont l&apos;exercice est divisé en périodes</translation>
    </message>
    <message>
        <source>Periods</source>
        <translation>Périodes</translation>
    </message>
    <message>
        <source>Retained earnings account</source>
        <translation>Compte des bénéfices non répartis</translation>
    </message>
    <message>
        <source>Tax 1 collected account</source>
        <translation>Compte de la taxe 1 perçue</translation>
    </message>
    <message>
        <source>Tax 2 collected account</source>
        <translation>Compte de la taxe 2 perçue</translation>
    </message>
    <message>
        <source>Tax 1 paid account</source>
        <translation>Compte de la taxe 1 payée</translation>
    </message>
    <message>
        <source>Tax 2 paid account</source>
        <translation>Compte de la taxe 2 payée</translation>
    </message>
    <message>
        <source>An account of the chart; F4 lists them</source>
        <translation>Un compte de la charte ; F4 les énumère</translation>
    </message>
    <message>
        <source>Choose from the chart of accounts (F4)</source>
        <translation>Choisir dans la charte des comptes (F4)</translation>
    </message>
    <message>
        <source>Chart of accounts</source>
        <translation>Charte des comptes</translation>
    </message>
    <message>
        <source>Account %1 is not in the chart of accounts.</source>
        <translation>Le compte %1 n&apos;est pas dans la charte des comptes.</translation>
    </message>
    <message>
        <source>Account %1 is a revenue or expense account: retained earnings go to a balance-sheet account.</source>
        <translation>Le compte %1 est un compte de revenus ou de dépenses : les bénéfices non répartis vont dans un compte du bilan.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a date: write the fiscal year start as %2.</source>
        <translation>« %1 » n&apos;est pas une date : écrivez le début de l&apos;exercice comme %2.</translation>
    </message>
    <message>
        <source>The fiscal year start and its periods change only before the year begins: a period is closed or an entry is posted.</source>
        <translation>Le début de l&apos;exercice et ses périodes ne changent qu&apos;avant le début de l&apos;exercice : une période est fermée ou une écriture est reportée.</translation>
    </message>
    <message>
        <source>General ledger of %1</source>
        <translation>Grand livre de %1</translation>
    </message>
    <message>
        <source>Account #</source>
        <translation># Compte</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Tax 2</source>
        <translation>Taxe 2</translation>
    </message>
    <message>
        <source>Tax 1 rate (%)</source>
        <translation>Taux de la taxe 1 (%)</translation>
    </message>
    <message>
        <source>Receivable control account</source>
        <translation>Compte de contrôle des comptes clients</translation>
    </message>
    <message>
        <source>Sales revenue account</source>
        <translation>Compte des revenus de ventes</translation>
    </message>
    <message>
        <source>Discounts allowed account</source>
        <translation>Compte des escomptes accordés</translation>
    </message>
    <message>
        <source>The tax&apos;s rate as a percentage, as in 9.975</source>
        <translation>Le taux de la taxe en pourcentage, comme 9.975</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a rate: write a percentage from 0 to 100 with at most three decimals, as in 9.975.</source>
        <translation>« %1 » n&apos;est pas un taux : écrivez un pourcentage de 0 à 100 avec au plus trois décimales, comme 9.975.</translation>
    </message>
    <message>
        <source>Payable control account</source>
        <translation>Compte de contrôle des fournisseurs</translation>
    </message>
    <message>
        <source>Discounts earned account</source>
        <translation>Compte des escomptes obtenus</translation>
    </message>
</context>
<context>
    <name>ut03</name>
    <message>
        <source>Maintenance of users</source>
        <translation>Maintenance des usagers</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Mot de passe</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Langue</translation>
    </message>
    <message>
        <source>English</source>
        <translation>Anglais</translation>
    </message>
    <message>
        <source>French</source>
        <translation>Français</translation>
    </message>
    <message>
        <source>Company</source>
        <translation>Compagnie</translation>
    </message>
    <message>
        <source>Rights</source>
        <translation>Droits</translation>
    </message>
    <message>
        <source>General ledger</source>
        <translation>Grand livre</translation>
    </message>
    <message>
        <source>Accounts receivable</source>
        <translation>Comptes clients</translation>
    </message>
    <message>
        <source>Accounts payable</source>
        <translation>Comptes fournisseurs</translation>
    </message>
    <message>
        <source>Time and Billing</source>
        <translation>Travaux en cours</translation>
    </message>
    <message>
        <source>System manager</source>
        <translation>Gestionnaire de système</translation>
    </message>
    <message>
        <source>Payroll</source>
        <translation>Paie</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Édition</translation>
    </message>
    <message>
        <source>Transactions</source>
        <translation>Transactions</translation>
    </message>
    <message>
        <source>Reports</source>
        <translation>Rapports</translation>
    </message>
    <message>
        <source>Procedures</source>
        <translation>Procédures</translation>
    </message>
    <message>
        <source>A new user needs a password.</source>
        <translation>Un nouvel usager doit avoir un mot de passe.</translation>
    </message>
    <message>
        <source>This password is already used by another user.</source>
        <translation>Ce mot de passe est déjà celui d&apos;un autre usager.</translation>
    </message>
    <message>
        <source>%1 is the last user with the right to maintain users; the right stays.</source>
        <translation>%1 est le dernier usager qui a le droit de maintenir les usagers; ce droit reste.</translation>
    </message>
    <message>
        <source>%1 is the last user with the right to maintain users and cannot be removed.</source>
        <translation>%1 est le dernier usager qui a le droit de maintenir les usagers et ne peut pas être supprimé.</translation>
    </message>
    <message>
        <source>There is no company %1.</source>
        <translation>Il n&apos;y a pas de compagnie %1.</translation>
    </message>
    <message>
        <source>The desktop&apos;s language</source>
        <translation>La langue du bureau</translation>
    </message>
</context>
<context>
    <name>ut06</name>
    <message>
        <source>List of users</source>
        <translation>Liste des usagers</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Langue</translation>
    </message>
    <message>
        <source>French</source>
        <translation>Français</translation>
    </message>
    <message>
        <source>English</source>
        <translation>Anglais</translation>
    </message>
    <message>
        <source>The desktop&apos;s</source>
        <translation>Celle du bureau</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Toutes</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Aucune</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 sur %2</translation>
    </message>
</context>
<context>
    <name>ut07</name>
    <message>
        <source>List of companies</source>
        <translation>Liste des compagnies</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Numéro</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Dossier</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Mot de passe</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Oui</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Non</translation>
    </message>
</context>
</TS>
