<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_CA" sourcelanguage="en_CA">
<context>
    <name>Accessible</name>
    <message>
        <source>Desktop icon: Enter opens it, Shift+F10 shows its menu</source>
        <translation>Icône du bureau : Entrée l&apos;ouvre, Maj+F10 affiche son menu</translation>
    </message>
    <message>
        <source>Insert runs the list&apos;s maintenance option; Escape returns to the desktop</source>
        <translation>Insertion lance l&apos;option de maintenance de la liste; Échap revient au bureau</translation>
    </message>
    <message>
        <source>Escape returns to the desktop</source>
        <translation>Échap revient au bureau</translation>
    </message>
</context>
<context>
    <name>BuiltInIcons</name>
    <message>
        <source>Client List</source>
        <translation>Liste des clients</translation>
    </message>
    <message>
        <source>Time clock</source>
        <translation>Horloge</translation>
    </message>
    <message>
        <source>Supplier List</source>
        <translation>Liste des fournisseurs</translation>
    </message>
    <message>
        <source>Account List</source>
        <translation>Liste des comptes</translation>
    </message>
    <message>
        <source>Employee List</source>
        <translation>Liste des employés</translation>
    </message>
    <message>
        <source>Things to do</source>
        <translation>A Faire</translation>
    </message>
    <message>
        <source>Opens or closes the list of clients</source>
        <translation>Ouvre ou ferme la liste des clients</translation>
    </message>
    <message>
        <source>Opens the time clock</source>
        <translation>Ouvre l&apos;horloge</translation>
    </message>
    <message>
        <source>Opens or closes the list of suppliers</source>
        <translation>Ouvre ou ferme la liste des fournisseurs</translation>
    </message>
    <message>
        <source>Opens or closes the list of accounts</source>
        <translation>Ouvre ou ferme la liste des comptes</translation>
    </message>
    <message>
        <source>Opens or closes the list of employees</source>
        <translation>Ouvre ou ferme la liste des employés</translation>
    </message>
    <message>
        <source>Opens or closes the things-to-do note</source>
        <translation>Ouvre ou ferme la note des choses à faire</translation>
    </message>
    <message>
        <source>Runs this option</source>
        <translation>Lance cette option</translation>
    </message>
    <message>
        <source>Double-click or Enter; a right-click shows its menu</source>
        <translation>Double-clic ou Entrée ; un clic droit affiche son menu</translation>
    </message>
</context>
<context>
    <name>ComponentStream</name>
    <message>
        <source>Damaged component stream: %1.</source>
        <translation>Flux de composant endommagé : %1.</translation>
    </message>
    <message>
        <source>Cannot write the component stream of a %1: %2.</source>
        <translation>Impossible d&apos;écrire le flux de composant d&apos;un %1 : %2.</translation>
    </message>
    <message>
        <source>it ends too early</source>
        <translation>il se termine trop tôt</translation>
    </message>
    <message>
        <source>a length is negative</source>
        <translation>une longueur est négative</translation>
    </message>
    <message>
        <source>unknown value type %1</source>
        <translation>type de valeur inconnu %1</translation>
    </message>
    <message>
        <source>a value is missing</source>
        <translation>une valeur manque</translation>
    </message>
    <message>
        <source>a list inside a list or collection</source>
        <translation>une liste dans une liste ou une collection</translation>
    </message>
    <message>
        <source>a collection inside a list or collection</source>
        <translation>une collection dans une liste ou une collection</translation>
    </message>
    <message>
        <source>a collection item does not begin as a list</source>
        <translation>un élément de collection ne commence pas comme une liste</translation>
    </message>
    <message>
        <source>Not a component stream: the signature is missing.</source>
        <translation>Ce n&apos;est pas un flux de composant : la signature manque.</translation>
    </message>
    <message>
        <source>the bitmap of %1 has no size</source>
        <translation>l&apos;image de %1 n&apos;a pas de taille</translation>
    </message>
    <message>
        <source>the bitmap of %1 is not the size it claims</source>
        <translation>l&apos;image de %1 n&apos;a pas la taille annoncée</translation>
    </message>
    <message>
        <source>%1 of %2 holds %3, not %4</source>
        <translation>%1 de %2 contient %3, pas %4</translation>
    </message>
    <message>
        <source>the picture of %1 has no class</source>
        <translation>l&apos;image de %1 n&apos;a pas de classe</translation>
    </message>
    <message>
        <source>the empty picture of %1 holds data</source>
        <translation>l&apos;image vide de %1 contient des données</translation>
    </message>
    <message>
        <source>the picture of %1 is a %2, not a %3</source>
        <translation>l&apos;image de %1 est un %2, pas un %3</translation>
    </message>
    <message>
        <source>%1 cannot be read from a component stream.</source>
        <translation>%1 ne peut pas être lu d&apos;un flux de composant.</translation>
    </message>
    <message>
        <source>The component stream holds a %1, not a %2.</source>
        <translation>Le flux de composant contient un %1, pas un %2.</translation>
    </message>
    <message>
        <source>a %1 with child components</source>
        <translation>un %1 avec des composants enfants</translation>
    </message>
    <message>
        <source>data after the end of the %1</source>
        <translation>des données après la fin du %1</translation>
    </message>
    <message>
        <source>%1 of %2 is not stored as its data</source>
        <translation>%1 de %2 n&apos;est pas enregistré comme ses données</translation>
    </message>
</context>
<context>
    <name>DesktopSession</name>
    <message>
        <source>Row %1 of %2 of your saved desktop (type %3, number %4) cannot be read: %5 The desktop is shown as far as it could be restored; the saved desktop is kept unless you choose to replace it when Tessellan closes.</source>
        <translation>La ligne %1 sur %2 de votre bureau sauvegardé (type %3, numéro %4) est illisible : %5 Le bureau est affiché tel qu&apos;il a pu être restauré; le bureau sauvegardé est conservé à moins que vous choisissiez de le remplacer à la fermeture de Tessellan.</translation>
    </message>
</context>
<context>
    <name>Error_Messages</name>
    <message>
        <source>Can not load the image</source>
        <translation>Impossible d&apos;utiliser cette image</translation>
    </message>
</context>
<context>
    <name>ListPanels</name>
    <message>
        <source>List of clients</source>
        <translation>Liste des clients</translation>
    </message>
    <message>
        <source>List of suppliers</source>
        <translation>Liste des fournisseurs</translation>
    </message>
    <message>
        <source>List of accounts</source>
        <translation>Liste des comptes</translation>
    </message>
    <message>
        <source>List of employees</source>
        <translation>Liste des employés</translation>
    </message>
    <message>
        <source>Things to do</source>
        <translation>A Faire</translation>
    </message>
    <message>
        <source>Client #</source>
        <translation># Client</translation>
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
        <source>Telephone</source>
        <translation>Téléphone</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Addresse</translation>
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
        <source>Fax</source>
        <translation>Fax</translation>
    </message>
    <message>
        <source>Contact</source>
        <translation>Contact</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>Email</translation>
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
        <source>Employee #</source>
        <translation># Employé</translation>
    </message>
    <message>
        <source>Occupation</source>
        <translation>Occupation</translation>
    </message>
    <message>
        <source>Drag the caption to move the panel; a right-click enlarges, reduces or prints the lists</source>
        <translation>Faites glisser le titre pour déplacer le panneau ; un clic droit l&apos;agrandit, le réduit ou imprime les listes</translation>
    </message>
    <message>
        <source>Drag a row into another program (with Ctrl, every row); Ctrl+C copies the row; a double click or Insert opens its maintenance</source>
        <translation>Faites glisser une ligne vers un autre programme (avec Ctrl, toutes les lignes) ; Ctrl+C copie la ligne ; un double-clic ou Inser ouvre sa mise à jour</translation>
    </message>
    <message>
        <source>A press drags the whole note into another program; a right-click enlarges, reduces or prints it</source>
        <translation>Un clic fait glisser toute la note vers un autre programme ; un clic droit l&apos;agrandit, la réduit ou l&apos;imprime</translation>
    </message>
</context>
<context>
    <name>PictureDlg</name>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Bitmap image|*.bmp</source>
        <translation>Image bitmap|*.bmp</translation>
    </message>
</context>
<context>
    <name>PrintList</name>
    <message>
        <source>Print list</source>
        <translation>Imprimer la liste</translation>
    </message>
    <message>
        <source>Page %1 of %2</source>
        <translation>Page %1 de %2</translation>
    </message>
    <message>
        <source>No printer is installed.</source>
        <translation>Aucune imprimante n&apos;est installée.</translation>
    </message>
    <message>
        <source>Printer: %1</source>
        <translation>Imprimante : %1</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Imprimer</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Aperçu</translation>
    </message>
    <message>
        <source>Save as PDF...</source>
        <translation>Enregistrer en PDF...</translation>
    </message>
    <message>
        <source>The list could not be printed on %1.</source>
        <translation>La liste n&apos;a pas pu être imprimée sur %1.</translation>
    </message>
    <message>
        <source>Save the list as PDF</source>
        <translation>Enregistrer la liste en PDF</translation>
    </message>
    <message>
        <source>PDF document (*.pdf)</source>
        <translation>Document PDF (*.pdf)</translation>
    </message>
    <message>
        <source>The file %1 could not be written.</source>
        <translation>Le fichier %1 n&apos;a pas pu être écrit.</translation>
    </message>
</context>
<context>
    <name>PropertiesDlg</name>
    <message>
        <source>Properties</source>
        <translation>Propriétés</translation>
    </message>
    <message>
        <source>Change icon</source>
        <translation>Changer l&apos;icon</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>ShortcutDlg</name>
    <message>
        <source>Create Shortcut</source>
        <translation>Créer un raccourci</translation>
    </message>
    <message>
        <source>Choose the option for the Shortcut</source>
        <translation>Choisissez l&apos;option pour le raccourci</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
</TS>
